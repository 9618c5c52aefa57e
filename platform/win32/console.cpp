#include <windows.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/text.h"

namespace q4t {

namespace {

HANDLE Handle(Stream stream) {
  return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE h) {
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

}  // namespace

void InitConsole() {}

bool IsTerminal(Stream stream) { return IsConsole(Handle(stream)); }
bool StdinIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

// A console gets UTF-16, whatever its code page; a pipe or file gets the UTF-8 bytes.
void WriteText(Stream stream, std::string_view utf8) {
  HANDLE h = Handle(stream);
  std::fflush(stream == Stream::Out ? stdout : stderr);
  if (IsConsole(h)) {
    auto wide = Utf8ToUtf16(utf8, /*lenient=*/true);
    DWORD written;
    WriteConsoleW(h, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr);
    return;
  }
  DWORD written;
  WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool ChangeDirectory(const std::string& native_path, std::string& error) {
  if (SetCurrentDirectoryA(native_path.c_str())) return true;
  error = "error " + std::to_string(GetLastError());
  return false;
}

}  // namespace q4t
