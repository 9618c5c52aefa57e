#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/backend.h"
#include "platform/posix/fd_io.h"
#include "platform/text.h"

namespace q4t {

// The link /proc/self/exe; a byte of its name that is not UTF-8 becomes U+FFFD.
Result<std::u16string> OwnExecutablePathUtf16() {
  std::string utf8(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", utf8.data(), utf8.size());
    if (n < 0) return posix::ErrnoError(errno, "find the program", "/proc/self/exe");
    if (static_cast<std::size_t>(n) < utf8.size()) {
      utf8.resize(static_cast<std::size_t>(n));
      return Utf8ToUtf16(utf8, /*lenient=*/true);
    }
    utf8.resize(utf8.size() * 2);
  }
}

}  // namespace q4t
