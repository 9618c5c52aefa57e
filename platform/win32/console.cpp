/*
 * Writes text to the console or to wherever the output is redirected, and answers questions about
 * folders, file sizes and the user's language. The stream functions fetch the standard handle anew
 * on each call and choose their path by whether it is a console. The functions that take a path
 * hand it to the A calls as given and return a failure as an error value naming that path.
 */
#include <windows.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/text.h"
#include "platform/win32/win_error.h"

namespace q4t {

namespace {

HANDLE Handle(Stream stream) {
  return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE h) {
  DWORD mode;
  // GetConsoleMode succeeds only on a console handle, which is what tells a console from a pipe or
  // a file.
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

}  // namespace

void InitConsole() {}

bool IsTerminal(Stream stream) { return IsConsole(Handle(stream)); }
bool StdinIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

// A console gets UTF-16, whatever its code page; a pipe or file gets the UTF-8 bytes.
void WriteText(Stream stream, std::string_view utf8) {
  HANDLE h = Handle(stream);
  // The write below goes past the C library's buffer, so text still waiting there must go out
  // first to keep its order.
  std::fflush(stream == Stream::Out ? stdout : stderr);
  if (IsConsole(h)) {
    // Lenient decoding turns bad bytes into U+FFFD and returns no error, so the result is used
    // unchecked.
    auto wide = Utf8ToUtf16(utf8, /*lenient=*/true);
    DWORD written;
    WriteConsoleW(h, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr);
    return;
  }
  DWORD written;
  WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

Status ChangeDirectory(const std::string& native_path) {
  if (SetCurrentDirectoryA(native_path.c_str())) return Status::Ok();
  return win32::LastError("open", native_path);
}

Result<std::string> FullFolderPath(const std::string& native_path) {
  const DWORD attributes = GetFileAttributesA(native_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return win32::LastError("open", native_path);
  // The attribute call succeeded and left no error code, so the one for a non-folder is supplied
  // by hand.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return win32::SystemError(ERROR_DIRECTORY, "open", native_path);
  // Asked with no buffer, the call returns the size including the final NUL; when it fits, the
  // second returns the length without it. For "C:\a" that is 5, then 4, so n >= full.size() means
  // it did not fit.
  std::string full(GetFullPathNameA(native_path.c_str(), 0, nullptr, nullptr), '\0');
  const DWORD n =
      GetFullPathNameA(native_path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n == 0 || n >= full.size()) return win32::LastError("open", native_path);
  full.resize(n);
  return full;
}

Result<std::uint64_t> FileSizeOf(const std::string& native_path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(native_path.c_str(), GetFileExInfoStandard, &data))
    return win32::LastError("open", native_path);
  // Widened to 64 bits before the shift, as a DWORD cannot be shifted by 32.
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::string CurrentDirectoryForDisplay() {
  std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
  // Cuts off the NUL that the first call counted in.
  path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
}

Status CanCreateFilesHere() {
  // A hidden file that the system removes when it is closed: no trace, even if we are killed.
  const std::wstring name = L".q4t-probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  // CREATE_NEW fails on a name that is taken, so no existing file is touched.
  win32::Handle h(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                              nullptr));
  if (!h.valid()) return win32::LastError("create", ".");
  return Status::Ok();
}

std::string SystemUiLanguage() {
  // The sublanguage is dropped, so British and American English both give "en".
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_JAPANESE: return "ja";
    case LANG_ENGLISH: return "en";
    default: return "other";
  }
}

}  // namespace q4t
