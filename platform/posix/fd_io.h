// Whole-buffer reads, writes and copies on file descriptors, and errno turned into an Error.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace q4t::posix {

// An Error for the errno `code`: its kind, the system's text, the operation and the path.
Error ErrnoError(int code, const char* operation, const std::string& path);

// Closes the descriptor when it goes out of scope, unless released.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; returns 0 or the errno of close().
  int Close();

 private:
  int fd_;
};

// "/proc/self/fd/N", the name through which an open descriptor is linked or reopened, with its
// terminating NUL: made for every file a run creates, so without the cost of formatting.
std::array<char, 32> ProcSelfFd(int fd);

// Each returns 0 or the errno of the failing call.
int WriteAll(int fd, std::string_view bytes);
int ReadAll(int fd, std::string& out);
int CopyAll(int from, int to);
// Compares the rest of the file with `bytes` in chunks; `equal` is false on the first difference.
int CompareAll(int fd, std::string_view bytes, bool& equal);

}  // namespace q4t::posix
