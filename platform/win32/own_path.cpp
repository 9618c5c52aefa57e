/*
 * Gets the running program's full path, growing the buffer until it fits.
 */
#include <windows.h>

#include <string>

#include "platform/backend.h"
#include "platform/win32/win_error.h"

namespace q4t {

Result<std::u16string> OwnExecutablePathUtf16() {
  std::u16string wide(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n =
        GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(wide.data()), static_cast<DWORD>(wide.size()));
    if (n == 0) return win32::LastError("find the program", "");
    // A truncated path gives n equal to the size: 260 of 260 retries with 520.
    if (n < wide.size()) {
      wide.resize(n);
      return wide;
    }
    wide.resize(wide.size() * 2);
  }
}

}  // namespace q4t
