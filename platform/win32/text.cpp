// Code page conversions through the system's own tables, so that names and texts convert
// exactly as the Windows A functions convert them.
#include <windows.h>

#include "platform/text.h"

namespace q4t {

Result<std::u16string> AnsiToUtf16(std::string_view ansi, unsigned code_page, bool lenient) {
  // The system call rejects a length of zero, so without this an empty text would come back as an
  // error.
  if (ansi.empty()) return std::u16string();
  DWORD flags = lenient ? 0 : MB_ERR_INVALID_CHARS;
  // With no output buffer this call only measures. In strict mode it also finds bytes the code
  // page cannot map, so the second call, with the same flags, fills exactly n units.
  int n = MultiByteToWideChar(code_page, flags, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (n <= 0)
    return Error{.kind = Error::Kind::Encoding,
                 .operation = "decode",
                 .path = std::string(ansi),
                 .code = static_cast<int>(GetLastError()),
                 .cause = Error::Cause::NotInCodePage,
                 .code_page = code_page};
  std::u16string text(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(code_page, flags, ansi.data(), static_cast<int>(ansi.size()),
                      reinterpret_cast<wchar_t*>(text.data()), n);
  return text;
}

Result<std::string> Utf16ToAnsi(std::u16string_view text, unsigned code_page, bool lenient) {
  if (text.empty()) return std::string();
  const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
  int len = static_cast<int>(text.size());
  bool utf = code_page == CP_UTF8 || code_page == CP_UTF7;
  // The two UTF code pages accept neither this flag nor a used-default pointer. For the others the
  // flag stops look-alike substitutions, which would not set used_default.
  DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  int n = WideCharToMultiByte(code_page, flags, w, len, nullptr, 0, nullptr, utf ? nullptr : &used_default);
  // The measuring call has already set used_default, so a strict conversion is refused before
  // anything is allocated, and the second call need not ask again.
  if (n <= 0 || (used_default && !lenient))
    return Error{.kind = Error::Kind::Encoding,
                 .operation = "encode",
                 .code = static_cast<int>(GetLastError()),
                 .cause = Error::Cause::NoFormInCodePage,
                 .code_page = code_page};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(code_page, flags, w, len, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace q4t
