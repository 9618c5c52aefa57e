// Checks of what the dialog looks like on screen, measured with the dialog's own font: texts
// that fit their controls, controls where the template puts them, the dialog centred, the
// small icon in the caption, and the list box's sort order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "remote_ui.h"

namespace dialog_test {

// Each control's text is no wider than the room the control gives it.
void ExpectTextsFit(const DialogView& view);
// Every control at the template's position and size, in pixels of the dialog's font.
void ExpectLayoutMatchesTemplate(HWND dialog);
// The dialog in the middle of the work area, inside it.
void ExpectCentredInWorkArea(HWND dialog);
// The 16x16 image of icon 128 of `exe` appears in the dialog's caption.
void ExpectSmallIconInCaption(HWND dialog, const std::wstring& exe);

// `entries` in the order a sorted list box of this system puts them.
std::vector<std::wstring> SortedLikeListBox(const std::vector<std::wstring>& entries);

}  // namespace dialog_test
