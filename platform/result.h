// Errors as values. Every operation that can fail returns a Status or a Result<T>; both are
// [[nodiscard]], so a caller cannot drop a failure without saying so.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace q4t {

// What failed, where, and why: enough for a message that tells the user which file and what
// the system said. Built with designated initialisers, naming what each part is:
//   Error{.kind = Error::Kind::Exists, .operation = "copy", .path = target}
struct Error {
  enum class Kind {
    Io,        // the operating system refused; `code` holds its error number
    NotFound,  // the file or folder does not exist
    Denied,    // no access (permissions, a read-only file, a file in use)
    Exists,    // the target exists and must not be replaced
    TooLong,   // a path would not fit the platform's limit
    Encoding,  // a name cannot be represented in the target encoding
    Changed,   // a file changed on disk while we relied on it
    Invalid,   // bad input (an option, a code page)
  };
  Kind kind = Kind::Io;
  std::string operation{};  // "open", "rename", "compose path", ...
  std::string path{};       // the path concerned, in the settings file's code page
  int code = 0;             // errno or GetLastError()
  std::string detail{};     // the system's own text for `code`, or our explanation (UTF-8)

  std::string Describe() const {
    std::string s = operation;
    if (!path.empty()) s += " \"" + path + "\"";
    if (!detail.empty()) s += ": " + detail;
    return s;
  }
};

class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error e) : error_(std::move(e)), ok_(false) {}  // NOLINT: implicit on purpose
  static Status Ok() { return {}; }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Error& error() const {
    assert(!ok_);
    return error_;
  }

 private:
  Error error_;
  bool ok_ = true;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error e) : v_(std::move(e)) {}      // NOLINT
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const Error& error() const {
    assert(!ok());
    return std::get<1>(v_);
  }
  Status status() const { return ok() ? Status::Ok() : Status(error()); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace q4t
