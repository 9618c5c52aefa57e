/*
 * Turns a Windows error code into an Error value that holds a broad kind for callers to branch on,
 * the number itself and the system's text. LastError fetches the thread's current code and hands
 * it to SystemError, which builds the value from the two helpers.
 */
#include "platform/win32/win_error.h"

#include "platform/text.h"

namespace q4t::win32 {

namespace {

// Codes not listed become Io; the exact number still survives in the Error's code.
Error::Kind KindOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return Error::Kind::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED: return Error::Kind::Denied;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return Error::Kind::Exists;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return Error::Kind::TooLong;
    case ERROR_INVALID_NAME: return Error::Kind::Invalid;
    default: return Error::Kind::Io;
  }
}

// The system's text for `code`, in UTF-8 like every message text of ours.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast of &text and
  // the LocalFree below. Inserts such as %1 stay as they are, since no arguments are passed.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n > 0 && text ? Utf16ToUtf8(std::u16string_view(reinterpret_cast<char16_t*>(text), n))
                                      : "error " + std::to_string(code);
  if (text) LocalFree(text);
  // System messages end in a line break: "Access is denied.\r\n" becomes "Access is denied."
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace

Error SystemError(DWORD code, const char* operation, const std::string& path) {
  return Error{.kind = KindOf(code),
               .operation = operation,
               .path = path,
               .code = static_cast<int>(code),
               .detail = SystemMessage(code)};
}

Error LastError(const char* operation, const std::string& path) {
  return SystemError(GetLastError(), operation, path);
}

}  // namespace q4t::win32
