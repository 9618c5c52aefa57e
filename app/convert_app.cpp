#include "app/convert_app.h"

#include "app/convert_dlg.h"
#include "app/dialog_front_end.h"
#include "app/framework/dialog.h"
#include "app/help_choice.h"
#include "app/shell_open.h"
#include "app/wide_text.h"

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

void CConvertApp::OnHelp() {
  if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return;
  const HWND owner = m_pMainWnd->m_hWnd;
  const std::wstring page = GuidePagePathFor(fw::ModuleFileName());
  switch (ChooseHelpSource(IsExistingFile(m_strHelpFilePath), IsExistingFile(page))) {
    case HelpSource::HelpFile: fw::CWinApp::OnHelp(); return;
    case HelpSource::GuidePage:
      if (const q4t::Status opened = ShellOpen(owner, page); !opened) {
        ShowMessageBox(owner, GuidePageNotOpenedText(Utf8FromWide(page), opened.error().detail),
                       q4t::BoxIcon::Warning, q4t::BoxButtons::Ok);
      }
      return;
    case HelpSource::Missing:
      ShowMessageBox(owner, GuidePageMissingText(Utf8FromWide(page)), q4t::BoxIcon::Warning,
                     q4t::BoxButtons::Ok);
      return;
  }
}
