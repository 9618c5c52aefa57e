#include "app/convert_app.h"

#include "app/convert_dlg.h"
#include "app/framework/dialog.h"

// The one application object; the entry point finds it.
CConvertApp theApp;

const fw::MessageMap* CConvertApp::GetMessageMap() const {
  static const fw::MessageMapEntry entries[] = {
      fw::OnCommand(0, fw::ID_HELP, &CConvertApp::OnHelp),
  };
  static const fw::MessageMap map{fw::CWinApp::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

BOOL CConvertApp::InitInstance() {
  // The three-dimensional look of dialog controls is the system's own since Windows 95, so
  // there is nothing to switch on.
  CConvertDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // No message loop of our own: the program ends with the dialog.
  return FALSE;
}
