#include "app/shell_open.h"

#include <objbase.h>
#include <shellapi.h>

#include "app/wide_text.h"
#include "platform/win32/win_error.h"

namespace {

// ShellExecuteW reports a failure as a value of 32 or less, partly its own (SE_ERR_*); as the
// system error that says the same, for the system's text.
DWORD SystemErrorOf(INT_PTR shell_result) {
  switch (shell_result) {
    case 0: return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE: return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY: return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND: return ERROR_DLL_NOT_FOUND;
    case SE_ERR_SHARE: return ERROR_SHARING_VIOLATION;
    default: return static_cast<DWORD>(shell_result);  // the file and path errors are the system's own
  }
}

}  // namespace

bool IsExistingFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

q4t::Status ShellOpen(HWND owner, const std::wstring& path) {
  // The handler of a file type may be a shell extension that needs COM on the calling thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INT_PTR result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) ::CoUninitialize();
  if (result > 32) return q4t::Status::Ok();
  return q4t::win32::SystemError(SystemErrorOf(result), "open", Utf8FromWide(path));
}
