// A modal dialog on a dialog template from the executable's resources. The dialog runs its own
// message loop (so that F1 can become the Help command before the dialog manager sees it),
// binds controls through DoDataExchange, sends IDOK and IDCANCEL to OnOK and OnCancel, and is
// centred in the work area of its monitor the first time it is shown.
#pragma once

#include <windows.h>

#include "app/framework/message_map.h"
#include "app/framework/wnd.h"

namespace fw {

// The standard Help command; F1 in a dialog sends it along the command route.
inline constexpr UINT ID_HELP = 0xE146;
// Help contexts of dialog templates: this base plus the template id.
inline constexpr DWORD kHelpDialogBase = 0x20000;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, bool save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
  CWnd* m_pDlgWnd;
  bool m_bSaveAndValidate;
};

// Attaches `control` to the dialog's child window `id`; a control attached already stays so.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT template_id, CWnd* parent = nullptr)
      : m_nIDTemplate(template_id), m_pParentWnd(parent) {}

  // Creates the dialog, runs it until EndDialog and destroys it. Returns the value passed to
  // EndDialog, or -1 when the dialog could not be created.
  virtual INT_PTR DoModal();

  DWORD GetHelpContext() const override { return kHelpDialogBase + m_nIDTemplate; }

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  // Binds the controls (DoDataExchange); returns TRUE so the system sets the focus.
  virtual BOOL OnInitDialog();
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // Messages of the dialog's loop before the dialog manager sees them; true when used up.
  virtual bool PreTranslateMessage(MSG* msg);

  void EndDialog(int result);
  // Moves the focus to `control`, making it the default button where it is a push button.
  void GotoDlgCtrl(const CWnd& control);
  BOOL UpdateData(BOOL save_and_validate = TRUE);
  // A handler calls this to leave the message it is handling to the default processing.
  void Default() { m_bDefault = true; }

  const MessageMap* GetMessageMap() const override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // The dialog's own map first, then the application's.
  bool RouteCommand(UINT id, UINT code);
  void CenterInWorkArea() const;
  void RunModalLoop();

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  INT_PTR m_nModalResult = -1;
  bool m_bModal = false;
  bool m_bShownOnce = false;
  bool m_bDefault = false;
};

}  // namespace fw
