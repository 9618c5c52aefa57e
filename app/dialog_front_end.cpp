/*
 * Answers a run's questions from the live controls: an entry's item data leads from its place in
 * the sorted list to the exact ID in users_, and boxes are owned by the dialog.
 */
#include "app/dialog_front_end.h"

#include "app/wide_text.h"

UINT MessageBoxType(q4t::BoxIcon icon, q4t::BoxButtons buttons) {
  UINT type = buttons == q4t::BoxButtons::OkCancel ? MB_OKCANCEL | MB_DEFBUTTON1 : MB_OK;
  switch (icon) {
    case q4t::BoxIcon::Information: return type | MB_ICONINFORMATION;
    case q4t::BoxIcon::Warning: return type | MB_ICONWARNING;
    case q4t::BoxIcon::Error: return type | MB_ICONERROR;
  }
  return type;
}

q4t::Answer ShowMessageBox(HWND owner, const std::string& text, q4t::BoxIcon icon, q4t::BoxButtons buttons) {
  const std::wstring wide = WideFromUtf8(text);
  const int answer = ::MessageBoxW(owner, wide.c_str(), L"Q4T", MessageBoxType(icon, buttons));
  // Anything but OK counts as Cancel, including the 0 of a box that could not be shown.
  return answer == IDOK ? q4t::Answer::Ok : q4t::Answer::Cancel;
}

q4t::Answer ShowMessageBox(HWND owner, const q4t::Message& message) {
  return ShowMessageBox(owner, message.text, message.icon, message.buttons);
}

int DialogFrontEnd::UserCount() { return list_.GetCount(); }

std::string DialogFrontEnd::UserAt(int index) {
  // LB_ERR is -1, which becomes the largest DWORD_PTR, so a bad index fails the bounds check too.
  const DWORD_PTR at = list_.GetItemData(index);
  // Every entry was given its index when it was added; anything else is no user of ours.
  if (at >= users_.size()) return {};
  return users_[at];
}

bool DialogFrontEnd::CopyDataChecked() { return copy_data_.GetCheck() == BST_CHECKED; }

q4t::Answer DialogFrontEnd::Show(const q4t::Message& message) { return ShowMessageBox(owner_, message); }
