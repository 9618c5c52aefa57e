// One run of Q4T.exe under test: started in a prepared folder, its dialog found, driven by
// posted clicks and keys (posted, so that a message box the click opens does not block the
// driver), and its message boxes read before they are answered.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "remote_ui.h"

namespace dialog_test {

class AppSession {
 public:
  // Starts `exe` with `current_dir` as its current folder and waits for its main dialog.
  // Null (with `error` set) when it does not start or shows no dialog.
  static std::unique_ptr<AppSession> Start(const std::wstring& exe, const std::wstring& current_dir,
                                           std::string* error);
  ~AppSession();  // ends the process if it still runs
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  HWND dialog() const { return dialog_; }
  DWORD thread_id() const { return thread_id_; }
  DialogView Read() const { return ReadDialog(dialog_, thread_id_); }

  void Click(int control_id) const;  // BM_CLICK, as a mouse click on the control
  void Key(UINT virtual_key) const;  // key down and up at the focused control
  void CloseBox() const;             // the caption's close box (SC_CLOSE)
  void Command(int id) const;        // WM_COMMAND from control `id`, however it is reached

  // The next message box of the process (any box owned by or above the dialog), or none
  // within `ms`.
  std::optional<BoxView> WaitForBox(DWORD ms = 10000) const;
  // Presses `button_id` (IDOK, IDCANCEL) in `box` and waits until the box has gone.
  bool Answer(const BoxView& box, int button_id) const;

  // Waits for the process to end; false when it still runs after `ms`.
  bool WaitForExit(DWORD ms = 10000) const;
  bool Running() const;

  // A PNG of the dialog and any box over it, as `name`.png in the screenshot folder (none
  // when the tests were given no folder).
  void Screenshot(const std::string& name) const;

 private:
  AppSession() = default;
  HWND FocusedControl() const;

  PROCESS_INFORMATION process_{};
  DWORD thread_id_ = 0;
  HWND dialog_ = nullptr;
};

// Where screenshots go: the environment variable Q4T_SCREENSHOTS, or nowhere.
std::wstring ScreenshotFolder();

}  // namespace dialog_test
