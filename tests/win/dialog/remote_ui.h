// Reading and driving the windows of another process the way a user would see and use them:
// texts, enabled states, list entries, check state and focus, message boxes with their
// caption, text, buttons and icon. Everything goes through messages the system carries
// between processes, so nothing of the program under test is linked in.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace dialog_test {

struct ControlView {
  bool exists = false;
  std::wstring text;
  bool enabled = false;
  bool visible = false;
  LONG style = 0;
  RECT rect{};  // client rectangle of the control
};

struct DialogView {
  std::wstring caption;
  ControlView convert;    // IDOK
  ControlView exit;       // IDCANCEL
  ControlView list;       // IDC_USER_LIST
  ControlView label;      // the static text
  ControlView copy_data;  // IDC_COPY_DATA
  ControlView revert;     // IDC_REVERT
  int copy_data_check = -1;
  std::vector<std::wstring> users;  // the list entries in their order
  int focus_id = 0;                 // control id of the focused window, 0 for none
};

enum class BoxIcon { None, Information, Warning, Error, Unknown };

struct BoxView {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;  // ids of the visible buttons, left to right
  int default_button = 0;
  BoxIcon icon = BoxIcon::None;
};

// Text of a window through WM_GETTEXT (GetWindowText does not read controls of other processes).
std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);
ControlView ReadControl(HWND dialog, int id);
DialogView ReadDialog(HWND dialog, DWORD thread_id);

// The top-level dialog-class windows of a process, in z-order (topmost first).
std::vector<HWND> ProcessDialogs(DWORD process_id);

BoxView ReadBox(HWND box);

// Pumps this thread's messages while waiting (the tests own windows that other processes send
// to), for `ms` milliseconds.
void Pump(DWORD ms);

// Waits until `ready` returns true or `ms` pass, pumping messages; returns the last answer.
template <class F>
bool WaitFor(DWORD ms, F ready) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (ready()) return true;
    if (::GetTickCount() - start >= ms) return false;
    Pump(20);
  }
}

}  // namespace dialog_test
