#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"

namespace q4t {

void InitConsole() { std::setlocale(LC_CTYPE, ""); }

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

}  // namespace q4t
