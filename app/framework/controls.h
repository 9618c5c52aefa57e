// The two control classes the dialog binds: thin wrappers over the controls' messages.
#pragma once

#include <windows.h>

#include "app/framework/wnd.h"

namespace fw {

class CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int state) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

class CListBox : public CWnd {
 public:
  // Index of the new entry in the (sorted) list, LB_ERR or LB_ERRSPACE.
  int AddString(const wchar_t* text) const {
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  void ResetContent() const { SendMessage(LB_RESETCONTENT); }
  int SetItemData(int index, DWORD_PTR data) const {
    return static_cast<int>(
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  // The value stored with SetItemData, or LB_ERR (as DWORD_PTR) for a bad index.
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
};

}  // namespace fw
