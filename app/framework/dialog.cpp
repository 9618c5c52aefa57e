/*
 * Makes a modeless dialog window behave as a modal one and routes its messages to handler methods.
 * DoModal creates the window and pumps messages until EndDialog clears m_bModal, then destroys it.
 * DialogProc finds the object through DWLP_USER and passes it the message; HandleMessage treats a
 * few itself and looks the others up in the message map. Commands try the dialog's map before the
 * application's.
 */
#include "app/framework/dialog.h"

#include <algorithm>

#include "app/framework/win_app.h"

namespace fw {

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd == nullptr) control.m_hWnd = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
}

const MessageMap* CDialog::GetMessageMap() const {
  // OnOK and OnCancel are virtual, so these pointers reach a derived class's overrides without
  // entries of its own.
  static const MessageMapEntry entries[] = {
      OnCommand(BN_CLICKED, IDOK, &CDialog::OnOK),
      OnCommand(BN_CLICKED, IDCANCEL, &CDialog::OnCancel),
  };
  static const MessageMap map{CWnd::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

INT_PTR CDialog::DoModal() {
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  // Set before creation, because OnInitDialog runs inside CreateDialogParamW and may already call
  // EndDialog; setting these afterwards would lose its result.
  m_bModal = true;
  m_nModalResult = -1;
  if (::CreateDialogParamW(instance, MAKEINTRESOURCEW(m_nIDTemplate), parent, DialogProc,
                           reinterpret_cast<LPARAM>(this)) == nullptr) {
    m_bModal = false;
    return -1;
  }
  RunModalLoop();
  // WM_NCDESTROY clears m_hWnd, so a window already destroyed is not destroyed again.
  if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
  return m_nModalResult;
}

void CDialog::RunModalLoop() {
  MSG msg;
  while (m_bModal) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to whoever runs the outer loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (PreTranslateMessage(&msg)) continue;
    if (!::IsDialogMessageW(m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

bool CDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1) return false;
  // Shift+F1 and Ctrl+F1 are not the Help command; Alt+F1 arrives as WM_SYSKEYDOWN.
  if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0) return false;
  // The loop takes messages for every window of the thread, so F1 meant for one outside this
  // dialog is left alone.
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return false;
  RouteCommand(ID_HELP, 0);
  return true;
}

void CDialog::GotoDlgCtrl(const CWnd& control) {
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.m_hWnd), TRUE);
}

void CDialog::EndDialog(int result) {
  // Only records the result and stops the loop; DoModal destroys the window once the current
  // handler has returned.
  m_nModalResult = result;
  m_bModal = false;
  // Wakes the loop when the ending message was sent from another thread.
  ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::UpdateData(BOOL save_and_validate) {
  CDataExchange dx(this, save_and_validate != FALSE);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

bool CDialog::RouteCommand(UINT id, UINT code) {
  if (OnCmdMsg(id, code)) return true;
  CWinApp* app = CWinApp::Current();
  return app != nullptr && app->OnCmdMsg(id, code);
}

void CDialog::CenterInWorkArea() const {
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  // An area from 0 to 1920 and a width of 400 give x = 760. With a width of 2000, x is -40, the
  // min below makes it -80 and the max brings it back to 0.
  LONG x = area.left + (area.right - area.left - width) / 2;
  LONG y = area.top + (area.bottom - area.top - height) / 2;
  // Inside the work area; a dialog larger than the area keeps its top left corner visible.
  x = std::max(area.left, std::min(x, area.right - width));
  y = std::max(area.top, std::min(y, area.bottom - height));
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  CDialog* self;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CDialog*>(lparam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    self->m_hWnd = hwnd;
  } else {
    self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  // Messages before WM_INITDIALOG (WM_SETFONT and the creation messages) are the system's.
  if (self == nullptr) return FALSE;
  return self->HandleMessage(message, wparam, lparam);
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_SHOWWINDOW:
      // Centred once only, so hiding and showing the dialog again keeps the place the user gave
      // it.
      if (wparam != 0 && !m_bShownOnce) {
        m_bShownOnce = true;
        CenterInWorkArea();
      }
      return FALSE;
    case WM_COMMAND: return RouteCommand(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
    case WM_NCDESTROY: {
      // This is the window's last message, so the links between it and the object are cut here;
      // DoModal relies on the cleared handle.
      CWinApp* app = CWinApp::Current();
      if (app != nullptr && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
      ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
      m_hWnd = nullptr;
      return FALSE;
    }
    default: break;
  }
  const MessageMapEntry* entry = FindEntry(message, 0, 0);
  if (entry == nullptr) return FALSE;
  // Cleared before the handler, which may set it through Default(); a value left by an earlier
  // message would hand this one to the system.
  m_bDefault = false;
  LRESULT result = Invoke(*entry, wparam, lparam);
  if (m_bDefault) return FALSE;
  switch (entry->signature) {
    // The few messages whose answer a dialog procedure returns directly (WM_QUERYDRAGICON).
    case Signature::Cursor: return static_cast<INT_PTR>(result);
    // Any other answer reaches the sender through the dialog's result slot.
    case Signature::Message: ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result); return TRUE;
    case Signature::Void: break;
  }
  return TRUE;
}

}  // namespace fw
