// The application object: one global instance, found by the program's entry point, which
// calls InitInstance and ends the program when it returns FALSE. Commands that no window
// handled (the Help command from F1) reach the application's message map last.
#pragma once

#include <windows.h>

#include <string>

#include "app/framework/message_map.h"
#include "app/framework/wnd.h"

namespace fw {

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  // The single application object, or null before its construction.
  static CWinApp* Current();

  // Start-up; FALSE ends the program at once, TRUE runs a message loop until WM_QUIT.
  virtual BOOL InitInstance() { return FALSE; }
  // The process's exit status.
  virtual int ExitInstance() { return 0; }

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;      // cleared when that window is destroyed
  std::wstring m_strHelpFilePath;  // the executable's path with the extension HLP

 protected:
  // Asks the help engine for the help context of the main window in the help file; a
  // derived application maps ID_HELP here.
  void OnHelp();

  friend int RunApplication(HINSTANCE instance);
};

// The help file beside a module: its path with the extension replaced by (or given) "HLP".
std::wstring HelpFilePathFor(const std::wstring& module_path);

// The path of the program's executable; empty when the system does not give it.
std::wstring ModuleFileName();

// What the entry point does: initialise the application object and run it.
int RunApplication(HINSTANCE instance);

}  // namespace fw
