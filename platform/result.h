// Errors as values. Every operation that can fail returns a Status or a Result<T>; both are
// [[nodiscard]], so a caller cannot drop a failure without saying so.
#pragma once

#include <cassert>
#include <cstddef>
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
  // Why, where we found it ourselves rather than the system: a value, so that the front end
  // words it in the user's language (conversion/outcome_terms.cpp) with the figures below.
  // This layer has no words of its own.
  enum class Cause {
    System,               // `detail` holds the system's own text (or nothing)
    PathBytes,            // the path needs `needed` bytes of its code page, at most `limit` fit
    NameUtf8Bytes,        // with the temporary name, the file name needs `needed` bytes of UTF-8
    PathUtf8Bytes,        // ... the whole path
    NameUtf16Units,       // with the temporary name, the file name needs `needed` UTF-16 units
    PathUtf16Units,       // ... the whole path
    FolderInTheWay,       // a folder has the name a file is to take
    NoFreeName,           // every numbered name up to `limit` is taken
    NameStillTaken,       // a rename left the old name in place (two names of one file)
    KeyNotEncodable,      // the file's encoding cannot hold the value of the key `subject`
    FolderMissing,        // the folder the file is to be in does not exist
    DriveNotMapped,       // no local folder stands for the drive or share `subject`
    NoDriveNotMapped,     // a path without a drive, and no local folder stands for "\"
    CodePageUnsupported,  // this system has no converter for `code_page`
    NotInCodePage,        // bytes that are no text in `code_page`
    NoFormInCodePage,     // a character that `code_page` cannot hold
    NotUtf8,              // bytes that are no UTF-8
  };
  Kind kind = Kind::Io;
  std::string operation{};  // "open", "rename", "compose path", ...
  std::string path{};       // the path concerned, in the settings file's code page
  std::string target{};     // for a rename: the name it was to take, in the same code page
  int code = 0;             // errno or GetLastError()
  std::string detail{};     // the system's own text for `code` (UTF-8)
  Cause cause = Cause::System;
  std::size_t needed = 0;  // the figures `cause` names
  std::size_t limit = 0;
  unsigned code_page = 0;  // the code page `cause` names
  std::string subject{};   // what `cause` names, for display (UTF-8): a key, a drive or share

  std::string Describe() const {
    std::string s = operation;
    if (!path.empty()) s += " \"" + path + "\"";
    if (!target.empty()) s += " to \"" + target + "\"";
    if (!detail.empty()) s += ": " + detail;
    // For a test's or a tool's own output: the user reads the cause worded by the front end.
    if (cause != Cause::System)
      s += " [cause " + std::to_string(static_cast<int>(cause)) + ": " + std::to_string(needed) + "/" +
           std::to_string(limit) + " code page " + std::to_string(code_page) +
           (subject.empty() ? "" : " " + subject) + "]";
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
