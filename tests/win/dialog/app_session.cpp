/*
 * Starts a program, finds its main dialog from outside the process and drives it with posted
 * messages. Start must succeed before anything else, since it fills in the process handles, thread
 * id and dialog handle that the other methods rely on. Posting returns at once, so a caller
 * follows an input with WaitForBox or WaitForExit to see its effect, then passes the box it got to
 * Answer. The waits for a window also end when the process exits, so a crash does not use up the
 * whole timeout.
 */
#include "app_session.h"

#include <algorithm>

#include "screen_capture.h"

namespace dialog_test {

std::unique_ptr<AppSession> AppSession::Start(const std::wstring& exe, const std::wstring& current_dir,
                                              std::string* error) {
  std::unique_ptr<AppSession> session(new AppSession());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The quotes keep a path with spaces together as one argument. CreateProcessW may write to its
  // command line, so it gets this string's own buffer.
  std::wstring command = L"\"" + exe + L"\"";
  // Under a busy wineserver a start now and then fails with ERROR_INTERNAL_ERROR before the
  // program runs a line of its own; that says nothing about the program, so it is tried again.
  DWORD failure = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, current_dir.c_str(),
                         &startup, &session->process_)) {
      failure = ERROR_SUCCESS;
      break;
    }
    failure = ::GetLastError();
    if (failure != ERROR_INTERNAL_ERROR) break;
    ::Sleep(1000);
  }
  if (failure != ERROR_SUCCESS) {
    *error = "CreateProcess failed with error " + std::to_string(failure);
    return nullptr;
  }
  session->thread_id_ = session->process_.dwThreadId;
  ::WaitForInputIdle(session->process_.hProcess, 20000);
  const DWORD pid = session->process_.dwProcessId;
  // The main dialog is the one without an owner. The wait also succeeds when the process has
  // ended, so the dialog handle must be checked separately below.
  const bool found = WaitFor(30000, [&] {
    for (HWND h : ProcessDialogs(pid)) {
      if (::GetWindow(h, GW_OWNER) == nullptr) session->dialog_ = h;
    }
    return session->dialog_ != nullptr || !session->Running();
  });
  if (!found || session->dialog_ == nullptr) {
    *error = session->Running() ? "no dialog appeared" : "the program ended without showing its dialog";
    // Returning here destroys the session, whose destructor ends a process that is still running.
    return nullptr;
  }
  // Painting finishes after the dialog becomes visible; give it a moment before reading pixels.
  Pump(300);
  return session;
}

AppSession::~AppSession() {
  // The handle is still null when CreateProcessW failed, and then there is nothing to end or
  // close.
  if (process_.hProcess != nullptr) {
    if (Running()) {
      ::TerminateProcess(process_.hProcess, 1);
      ::WaitForSingleObject(process_.hProcess, 5000);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
}

// A zero wait only polls: the process handle is signalled once the process has ended, so a timeout
// means it still runs.
bool AppSession::Running() const { return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

bool AppSession::WaitForExit(DWORD ms) const {
  return WaitFor(ms, [&] { return !Running(); });
}

HWND AppSession::FocusedControl() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(thread_id_, &info);
  HWND focus = info.hwndFocus;
  // Right after a box closes the focus may still name the box; the keys are for the dialog.
  if (focus == nullptr || (focus != dialog_ && !::IsChild(dialog_, focus))) return dialog_;
  return focus;
}

void AppSession::Click(int control_id) const {
  ::PostMessageW(::GetDlgItem(dialog_, control_id), BM_CLICK, 0, 0);
}

void AppSession::Key(UINT virtual_key) const {
  HWND target = FocusedControl();
  // The scan code goes in bits 16 to 23 above a repeat count of 1, and key up also sets bits 30
  // and 31. With scan code 0x1C, key down carries 0x001C0001 and key up 0xC01C0001.
  const UINT scan = ::MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
  ::PostMessageW(target, WM_KEYDOWN, virtual_key, 1 | (scan << 16));
  ::PostMessageW(target, WM_KEYUP, virtual_key, 1 | (scan << 16) | 0xC0000000u);
}

void AppSession::Command(int id) const {
  ::PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog_, id)));
}

void AppSession::CloseBox() const { ::PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::optional<BoxView> AppSession::WaitForBox(DWORD ms) const {
  HWND box = nullptr;
  WaitFor(ms, [&] {
    for (HWND h : ProcessDialogs(process_.dwProcessId)) {
      if (h != dialog_) box = h;
    }
    return box != nullptr || !Running();
  });
  if (box == nullptr) return std::nullopt;
  // Let the box finish painting before its icon is read from the screen.
  Pump(200);
  return ReadBox(box);
}

bool AppSession::Answer(const BoxView& box, int button_id) const {
  ::PostMessageW(::GetDlgItem(box.hwnd, button_id), BM_CLICK, 0, 0);
  // A box that is hidden but not yet destroyed counts as gone.
  return WaitFor(10000, [&] { return !::IsWindow(box.hwnd) || !::IsWindowVisible(box.hwnd); });
}

void AppSession::Screenshot(const std::string& name) const {
  const std::wstring folder = ScreenshotFolder();
  if (folder.empty()) return;
  RECT all;
  ::GetWindowRect(dialog_, &all);
  for (HWND h : ProcessDialogs(process_.dwProcessId)) {
    RECT r;
    ::GetWindowRect(h, &r);
    ::UnionRect(&all, &all, &r);
  }
  ::InflateRect(&all, 8, 8);
  // The 8-pixel margin can reach past the primary screen, so the rectangle is clipped to it: a
  // left edge of 3 becomes -5, then 0.
  const int screen_w = ::GetSystemMetrics(SM_CXSCREEN), screen_h = ::GetSystemMetrics(SM_CYSCREEN);
  all.left = std::max<LONG>(all.left, 0);
  all.top = std::max<LONG>(all.top, 0);
  all.right = std::min<LONG>(all.right, screen_w);
  all.bottom = std::min<LONG>(all.bottom, screen_h);
  ::CreateDirectoryW(folder.c_str(), nullptr);
  WritePng(folder + L"\\" + std::wstring(name.begin(), name.end()) + L".png", CaptureScreen(all));
}

std::wstring ScreenshotFolder() {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = ::GetEnvironmentVariableW(L"Q4T_SCREENSHOTS", buffer, MAX_PATH);
  // When the value does not fit, the call returns the size it needs, which is at least MAX_PATH
  // here, so an overlong path counts as no folder.
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

}  // namespace dialog_test
