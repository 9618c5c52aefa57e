#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/posix/fd_io.h"

namespace q4t {

namespace {

// From UTF-8 to the locale's encoding where that is neither UTF-8 nor plain ASCII (EUC-JP under
// ja_JP.eucJP); none elsewhere. A "C" locale keeps UTF-8 rather than turning every Japanese
// text into question marks: terminals are UTF-8 in practice.
iconv_t to_terminal = reinterpret_cast<iconv_t>(-1);

bool ConvertsForTerminal() { return to_terminal != reinterpret_cast<iconv_t>(-1); }

// `utf8` in the terminal's encoding; a character it lacks (or a byte that is no UTF-8) becomes "?".
std::string ForTerminal(std::string_view utf8) {
  std::string out;
  char* in = const_cast<char*>(utf8.data());
  std::size_t left = utf8.size();
  char buffer[1024];
  iconv(to_terminal, nullptr, nullptr, nullptr, nullptr);
  // Until the input is used up, then once more to end a shifted state (ISO-2022-JP).
  for (bool ended = false; !ended;) {
    char* at = buffer;
    std::size_t room = sizeof buffer;
    ended = left == 0;
    const std::size_t done =
        ended ? iconv(to_terminal, nullptr, nullptr, &at, &room) : iconv(to_terminal, &in, &left, &at, &room);
    out.append(buffer, static_cast<std::size_t>(at - buffer));
    if (done != static_cast<std::size_t>(-1)) continue;
    ended = false;
    if (errno == E2BIG) continue;
    if (left == 0) break;
    out += '?';
    std::size_t skip = 1;
    while (skip < left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    in += skip;
    left -= skip;
  }
  return out;
}

}  // namespace

// LC_MESSAGES too, so that the system's own texts (strerror) come in the user's language; in
// UTF-8 whatever the locale's encoding, as every text is until it is written.
void InitConsole() {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  bind_textdomain_codeset("libc", "UTF-8");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && *codeset && std::strcmp(codeset, "UTF-8") != 0 &&
      std::strcmp(codeset, "ANSI_X3.4-1968") != 0 && std::strcmp(codeset, "ASCII") != 0)
    to_terminal = iconv_open(codeset, "UTF-8");
}

bool IsTerminal(Stream stream) { return isatty(stream == Stream::Out ? 1 : 2) == 1; }
bool StdinIsTerminal() { return isatty(0) == 1; }

// A pipe or a file takes UTF-8 whatever the locale (a script reads it, the JSON object is UTF-8).
void WriteText(Stream stream, std::string_view utf8) {
  FILE* f = stream == Stream::Out ? stdout : stderr;
  if (ConvertsForTerminal() && IsTerminal(stream)) {
    const std::string text = ForTerminal(utf8);
    std::fwrite(text.data(), 1, text.size(), f);
  } else {
    std::fwrite(utf8.data(), 1, utf8.size(), f);
  }
  std::fflush(f);
}

Status ChangeDirectory(const std::string& native_path) {
  if (chdir(native_path.c_str()) == 0) return Status::Ok();
  return posix::ErrnoError(errno, "open", native_path);
}

Result<std::string> FullFolderPath(const std::string& native_path) {
  struct stat st;
  if (::stat(native_path.c_str(), &st) != 0) return posix::ErrnoError(errno, "open", native_path);
  if (!S_ISDIR(st.st_mode)) return posix::ErrnoError(ENOTDIR, "open", native_path);
  if (native_path.starts_with('/')) return native_path;
  return CurrentDirectoryForDisplay() + "/" + native_path;
}

Result<std::uint64_t> FileSizeOf(const std::string& native_path) {
  struct stat st;
  if (::stat(native_path.c_str(), &st) != 0) return posix::ErrnoError(errno, "open", native_path);
  return static_cast<std::uint64_t>(st.st_size);
}

std::string CurrentDirectoryForDisplay() {
  std::string path(4096, '\0');
  while (!::getcwd(path.data(), path.size())) {
    if (errno != ERANGE) return ".";
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

Status CanCreateFilesHere() {
#ifdef O_TMPFILE
  // The same kind of file a conversion writes first: unnamed, so nobody ever sees it.
  int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return Status::Ok();
  }
  const int code = errno;
  if (code != EOPNOTSUPP && code != EISDIR && code != EINVAL && code != ENOENT)
    return posix::ErrnoError(code, "create", ".");
#endif
  // No unnamed files here: a named one, removed at once.
  char name[] = ".q4t-probe-XXXXXX";
  int fd2 = ::mkstemp(name);
  if (fd2 < 0) return posix::ErrnoError(errno, "create", ".");
  ::close(fd2);
  ::unlink(name);
  return Status::Ok();
}

std::string SystemUiLanguage() { return {}; }

}  // namespace q4t
