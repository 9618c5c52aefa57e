// Windows errors as values, and a handle that closes itself.
#pragma once

#include <windows.h>

#include <string>

#include "platform/result.h"

namespace q4t::win32 {

// An Error for the system error `code`: its kind, the system's own message, the operation and
// the path.
Error SystemError(DWORD code, const char* operation, const std::string& path);
// The same for GetLastError().
Error LastError(const char* operation, const std::string& path);

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  // Closes now; false (with the system's error set) when closing failed.
  bool Close() {
    if (!valid()) return true;
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

}  // namespace q4t::win32
