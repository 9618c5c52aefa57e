// Every call through the file-system seam, numbered from 1: a test can make the k-th call fail
// with the error the system itself gives for a chosen kind of failure, or end the process just
// before it.
#pragma once

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#ifdef _WIN32
#include "platform/win32/win_error.h"
#else
#include "platform/posix/fd_io.h"
#endif

namespace q4t::testing {

enum class Fault { Io, NotFound, Denied, DiskFull, Exists };

inline const char* FaultName(Fault f) {
  switch (f) {
    case Fault::Io: return "I/O error";
    case Fault::NotFound: return "not found";
    case Fault::Denied: return "access denied";
    case Fault::DiskFull: return "disk full";
    case Fault::Exists: return "already exists";
  }
  return "";
}

// The error the platform reports for `fault`, with its own text.
inline Error SystemErrorFor(Fault fault, const char* operation, const std::string& path) {
#ifdef _WIN32
  const DWORD codes[] = {ERROR_IO_DEVICE, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL,
                         ERROR_FILE_EXISTS};
  return win32::SystemError(codes[static_cast<int>(fault)], operation, path);
#else
  const int codes[] = {EIO, ENOENT, EACCES, ENOSPC, EEXIST};
  return posix::ErrnoError(codes[static_cast<int>(fault)], operation, path);
#endif
}

class CallFaults : public FileSystem {
 public:
  explicit CallFaults(FileSystem& real) : real_(real) {}

  struct Call {
    std::string operation;
    std::string path;  // the path the call's error would name (the target of a copy or a rename)
  };
  std::vector<Call> calls;  // every call so far, in order
  int fail_at = 0;          // the number of the call to fail (0: none)
  Fault fault = Fault::Io;
  std::optional<Error> injected;         // the error returned by the failed call
  std::function<void(int)> before_call;  // may end the process

  bool CanOpenForReading(const std::string& p) override {
    return Enter("open", p) ? false : real_.CanOpenForReading(p);
  }
  Result<std::string> ReadFile(const std::string& p) override {
    if (auto e = Enter("read", p)) return *e;
    return real_.ReadFile(p);
  }
  Result<bool> Exists(const std::string& p) override {
    if (auto e = Enter("look up", p)) return *e;
    return real_.Exists(p);
  }
  Result<bool> IsFolder(const std::string& p) override {
    if (auto e = Enter("look up", p)) return *e;
    return real_.IsFolder(p);
  }
  Result<bool> ContentEquals(const std::string& p, std::string_view b) override {
    if (auto e = Enter("compare", p)) return *e;
    return real_.ContentEquals(p, b);
  }
  Result<std::vector<std::string>> ListFiles(const std::string& f,
                                             std::vector<std::string>* folders = nullptr) override {
    if (auto e = Enter("list", f)) return *e;
    return real_.ListFiles(f, folders);
  }
  Result<bool> SameFile(const std::string& a, const std::string& b) override {
    if (auto e = Enter("identify", b)) return *e;
    return real_.SameFile(a, b);
  }
  Status WriteFileReplace(const std::string& p, std::string_view b) override {
    if (auto e = Enter("write", p)) return *e;
    return real_.WriteFileReplace(p, b);
  }
  Status WriteFileNoReplace(const std::string& p, std::string_view b) override {
    if (auto e = Enter("create", p)) return *e;
    return real_.WriteFileNoReplace(p, b);
  }
  Status CopyNoReplace(const std::string& f, const std::string& t) override {
    if (auto e = Enter("copy", t)) return *e;
    return real_.CopyNoReplace(f, t);
  }
  Status LinkNoReplace(const std::string& e, const std::string& l) override {
    if (auto err = Enter("link", l)) return *err;
    return real_.LinkNoReplace(e, l);
  }
  Status RenameReplace(const std::string& f, const std::string& t) override {
    if (auto e = Enter("rename", t)) return *e;
    return real_.RenameReplace(f, t);
  }
  Status RenameNoReplace(const std::string& f, const std::string& t) override {
    if (auto e = Enter("rename", t)) return *e;
    return real_.RenameNoReplace(f, t);
  }
  Status Barrier(const std::string& d) override {
    if (auto e = Enter("sync", d)) return *e;
    return real_.Barrier(d);
  }

 private:
  std::optional<Error> Enter(const char* operation, const std::string& path) {
    calls.push_back({operation, path});
    const int n = static_cast<int>(calls.size());
    if (before_call) before_call(n);
    if (n != fail_at) return std::nullopt;
    injected = SystemErrorFor(fault, operation, path);
    return injected;
  }

  FileSystem& real_;
};

}  // namespace q4t::testing
