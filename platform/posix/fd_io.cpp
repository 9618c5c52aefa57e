/*
 * Moves bytes between descriptors and memory in chunks of at most 64 KiB, and turns errno values
 * into Error objects. The transfer loops start at the descriptor's current offset, carry on after
 * interrupted calls and short transfers, and return a plain errno, which a caller can hand to
 * ErrnoError together with the operation and path. None of them closes a descriptor; that is left
 * to Fd or the caller.
 */
#include "platform/posix/fd_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace q4t::posix {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// A buffer for one chunk, left uninitialised: it is only ever read into, and clearing 64 KiB for
// every file of a run of small files cost more than reading them.
std::unique_ptr<char[]> ChunkBuffer(std::size_t size = kChunk) {
  return std::make_unique_for_overwrite<char[]>(size);
}

Error::Kind KindOf(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR: return Error::Kind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return Error::Kind::Denied;
    case EEXIST: return Error::Kind::Exists;
    case ENAMETOOLONG: return Error::Kind::TooLong;
    default: return Error::Kind::Io;
  }
}

// read() that retries when a signal interrupts it.
ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

}  // namespace

Error ErrnoError(int code, const char* operation, const std::string& path) {
  return Error{.kind = KindOf(code),
               .operation = operation,
               .path = path,
               .code = code,
               .detail = std::strerror(code)};
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

// Forgets the descriptor whatever close() returns, so the destructor cannot close a number that
// may since belong to another file. EINTR counts as closed, and a second call returns 0.
int Fd::Close() {
  if (fd_ < 0) return 0;
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0 || errno == EINTR ? 0 : errno;
}

// Digits come out lowest first and are reversed into place: 305 is stored as 5, 0, 3 and gives
// "/proc/self/fd/305". The zeroed array supplies the NUL; 14 bytes of folder and at most 10 digits
// fit in 32.
std::array<char, 32> ProcSelfFd(int fd) {
  constexpr std::string_view kFolder = "/proc/self/fd/";
  std::array<char, 32> name{};
  std::memcpy(name.data(), kFolder.data(), kFolder.size());
  char digits[12];
  std::size_t count = 0;
  auto rest = static_cast<unsigned>(fd);
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  std::reverse_copy(digits, digits + count, name.data() + kFolder.size());
  return name;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A short write is no error: the loop goes on with the bytes not yet taken.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int ReadAll(int fd, std::string& out) {
  std::unique_ptr<char[]> buffer = ChunkBuffer();
  for (;;) {
    const ssize_t n = ReadSome(fd, buffer.get(), kChunk);
    if (n < 0) return errno;
    if (n == 0) return 0;
    // Appends, so earlier content of `out` stays, as do the chunks read before a failure.
    out.append(buffer.get(), static_cast<std::size_t>(n));
  }
}

int CopyAll(int from, int to) {
  std::unique_ptr<char[]> buffer = ChunkBuffer();
  for (;;) {
    const ssize_t n = ReadSome(from, buffer.get(), kChunk);
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (int e = WriteAll(to, std::string_view(buffer.get(), static_cast<std::size_t>(n)))) return e;
  }
}

int CompareAll(int fd, std::string_view bytes, bool& equal) {
  // One byte more than expected is enough to tell a longer file.
  const std::size_t size = std::min(kChunk, bytes.size() + 1);
  std::unique_ptr<char[]> buffer = ChunkBuffer(size);
  equal = true;
  for (;;) {
    const ssize_t n = ReadSome(fd, buffer.get(), size);
    if (n < 0) return errno;
    const auto got = static_cast<std::size_t>(n);
    // The file has ended: equal only if no expected bytes remain.
    if (got == 0) {
      equal = bytes.empty();
      return 0;
    }
    // The length test comes first, which keeps memcmp within `bytes`.
    if (got > bytes.size() || std::memcmp(buffer.get(), bytes.data(), got) != 0) {
      equal = false;
      return 0;
    }
    bytes.remove_prefix(got);
  }
}

}  // namespace q4t::posix
