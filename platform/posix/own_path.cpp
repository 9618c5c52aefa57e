#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/posix/fd_io.h"
#include "platform/text.h"

namespace q4t {

Result<std::string> OwnExecutablePath(unsigned cp) {
  std::string utf8(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", utf8.data(), utf8.size());
    if (n < 0) return posix::ErrnoError(errno, "find the program", "/proc/self/exe");
    if (static_cast<std::size_t>(n) < utf8.size()) {
      utf8.resize(static_cast<std::size_t>(n));
      break;
    }
    utf8.resize(utf8.size() * 2);
  }
  auto wide = Utf8ToUtf16(utf8, /*lenient=*/true);
  auto ansi = Utf16ToAnsi(*wide, cp);
  if (!ansi) {
    auto shown = Utf16ToAnsi(*wide, cp, /*lenient=*/true);
    return Error{Error::Kind::Encoding, "find the program", shown ? *shown : utf8, 0,
                 "its path cannot be written in code page " + std::to_string(cp)};
  }
  return ansi;
}

}  // namespace q4t
