#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/win32/win_error.h"

namespace q4t {

// Asked in UTF-16 and converted, so that a folder name the code page cannot hold is an error
// rather than a path full of question marks.
Result<std::string> OwnExecutablePath(unsigned cp) {
  std::u16string wide(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n =
        GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(wide.data()), static_cast<DWORD>(wide.size()));
    if (n == 0) return win32::LastError("find the program", "");
    if (n < wide.size()) {
      wide.resize(n);
      break;
    }
    wide.resize(wide.size() * 2);
  }
  auto ansi = Utf16ToAnsi(wide, cp);
  if (!ansi) {
    auto shown = Utf16ToAnsi(wide, cp, /*lenient=*/true);
    return Error{Error::Kind::Encoding, "find the program", shown ? *shown : Utf16ToUtf8(wide), 0,
                 "its path cannot be written in code page " + std::to_string(cp)};
  }
  return ansi;
}

}  // namespace q4t
