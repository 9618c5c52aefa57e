// The dialog's side of the conversion run: the list box in its sorted order, the copy-data
// check box, and message boxes owned by the dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/framework/controls.h"
#include "conversion/ports.h"

// The MessageBox type for a box's icon and buttons, OK the default.
UINT MessageBoxType(q4t::BoxIcon icon, q4t::BoxButtons buttons);

// Shows `text` (UTF-8) in a box owned by `owner`, captioned "Q4T", and returns the answer.
q4t::Answer ShowMessageBox(HWND owner, const std::string& text, q4t::BoxIcon icon, q4t::BoxButtons buttons);
// The same for a box of the run.
q4t::Answer ShowMessageBox(HWND owner, const q4t::Message& message);

class DialogFrontEnd final : public q4t::FrontEnd {
 public:
  // `users` holds the exact bytes of each user ID; every list entry carries the index of its
  // ID there as item data, so the run converts the true name whatever the display shows.
  DialogFrontEnd(HWND owner, const fw::CListBox& list, const fw::CButton& copy_data,
                 const std::vector<std::string>& users)
      : owner_(owner), list_(list), copy_data_(copy_data), users_(users) {}

  int UserCount() override;
  std::string UserAt(int index) override;
  bool CopyDataChecked() override;
  q4t::Answer Show(const q4t::Message& message) override;

 private:
  HWND owner_;
  const fw::CListBox& list_;
  const fw::CButton& copy_data_;
  const std::vector<std::string>& users_;
};
