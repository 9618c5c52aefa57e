#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/posix/fd_io.h"

namespace q4t {

// LC_MESSAGES too, so that the system's own texts (strerror) come in the user's language.
void InitConsole() {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
}

bool IsTerminal(Stream stream) { return isatty(stream == Stream::Out ? 1 : 2) == 1; }
bool StdinIsTerminal() { return isatty(0) == 1; }

// Terminals here are UTF-8 in practice; a plain "C" locale is taken to be one too rather than
// turning every Japanese text into question marks.
void WriteText(Stream stream, std::string_view utf8) {
  FILE* f = stream == Stream::Out ? stdout : stderr;
  std::fwrite(utf8.data(), 1, utf8.size(), f);
  std::fflush(f);
}

bool ChangeDirectory(const std::string& native_path, std::string& error) {
  if (chdir(native_path.c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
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
