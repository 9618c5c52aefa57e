// A window of our own or a control, reached through its handle. Each method is one call into
// user32; the object never owns the window.
#pragma once

#include <windows.h>

#include "app/framework/message_map.h"

namespace fw {

class CWnd : public CCmdTarget {
 public:
  HWND m_hWnd = nullptr;

  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::SendMessageW(m_hWnd, message, wparam, lparam);
  }
  BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
  BOOL SetWindowText(const wchar_t* text) const { return ::SetWindowTextW(m_hWnd, text); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
  HICON SetIcon(HICON icon, BOOL big) const {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  void SetRedraw(BOOL redraw = TRUE) const { SendMessage(WM_SETREDRAW, redraw); }
  int MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) const {
    return ::MessageBoxW(m_hWnd, text, caption, type);
  }

  // The help context the Help command asks for while this window is active; 0 for none.
  virtual DWORD GetHelpContext() const { return 0; }
};

}  // namespace fw
