/*
 * Registers the application object in g_app as it is constructed, so that RunApplication can find
 * it, set its instance handle and help path before InitInstance, and pump messages if that
 * succeeds.
 */
#include "app/framework/win_app.h"

#include "app/framework/module_path.h"

namespace fw {
namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* CWinApp::Current() { return g_app; }

void CWinApp::OnHelp() {
  if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return;
  ::WinHelpW(m_pMainWnd->m_hWnd, m_strHelpFilePath.c_str(), HELP_CONTEXT, m_pMainWnd->GetHelpContext());
}

std::wstring ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A truncated path returns the full buffer size, so only a smaller result is complete;
    // otherwise the buffer doubles, 260 to 520.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring HelpFilePathFor(const std::wstring& module_path) {
  const std::size_t start = ModuleNameStart(module_path);
  std::size_t dot = module_path.rfind(L'.');
  // In C:\v1.2\app the dot (5) lies before the name (8), so the extension is appended:
  // C:\v1.2\app.HLP.
  if (dot == std::wstring::npos || dot < start) dot = module_path.size();
  return module_path.substr(0, dot) + L".HLP";
}

int RunApplication(HINSTANCE instance) {
  CWinApp* app = CWinApp::Current();
  if (app == nullptr) return 1;
  app->m_hInstance = instance;
  app->m_strHelpFilePath = HelpFilePathFor(ModuleFileName());
  if (app->InitInstance()) {
    MSG msg;
    // 0 means WM_QUIT and -1 an error; both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return app->ExitInstance();
}

}  // namespace fw
