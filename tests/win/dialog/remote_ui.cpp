/*
 * Turns the windows of another process into plain view structures that a test can compare.
 * ProcessDialogs yields the handles, ReadDialog and ReadBox each read one of them, and both fetch
 * text through WindowText and Send, which limits the wait for a reply. A box's icon is recognised
 * from screen pixels, so the box has to be on screen and uncovered while it is read. Pump keeps
 * the calling thread's own messages moving while a test waits.
 */
#include "remote_ui.h"

#include <algorithm>

#include "res/resource.h"
#include "screen_capture.h"

namespace dialog_test {
namespace {

constexpr UINT kSendTimeout = 5000;

// Gives -1 when the call fails or times out, so callers treat a negative result as nothing to
// read. SMTO_BLOCK keeps this thread from serving other requests until the reply comes or the
// timeout ends.
LRESULT Send(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(hwnd, message, wparam, lparam, SMTO_BLOCK, kSendTimeout, &result)) return -1;
  return static_cast<LRESULT>(result);
}

struct FindData {
  DWORD process_id;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectDialogs(HWND hwnd, LPARAM lparam) {
  auto* data = reinterpret_cast<FindData*>(lparam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  // #32770 is the system's class for dialogs and message boxes alike, so a box and its owner are
  // both collected.
  if (pid == data->process_id && ClassName(hwnd) == L"#32770" && ::IsWindowVisible(hwnd))
    data->found.push_back(hwnd);
  return TRUE;
}

// Which standard icon the box shows: its pixels on screen against each standard icon drawn on
// the same background. Icon handles of another process cannot be drawn here, pixels can.
BoxIcon IdentifyIcon(HWND icon_control) {
  RECT rect;
  ::GetWindowRect(icon_control, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  Image shown = CaptureScreen(rect);
  if (shown.pixels.empty()) return BoxIcon::Unknown;
  // Takes the top left pixel as the background, which relies on the icon being transparent in that
  // corner.
  const uint32_t background = shown.pixels[0];
  struct Candidate {
    BoxIcon icon;
    LPCWSTR id;
  };
  const Candidate candidates[] = {
      {BoxIcon::Information, IDI_INFORMATION}, {BoxIcon::Warning, IDI_WARNING}, {BoxIcon::Error, IDI_ERROR}};
  for (const Candidate& c : candidates) {
    HICON icon = ::LoadIconW(nullptr, c.id);
    // Drawn at the control's size because the comparison below is exact: a single differing pixel
    // rules a candidate out.
    Image drawn = DrawIconImage(icon, width, height, background);
    if (drawn.pixels == shown.pixels) return c.icon;
  }
  return BoxIcon::Unknown;
}

}  // namespace

std::wstring WindowText(HWND hwnd) {
  const LRESULT length = Send(hwnd, WM_GETTEXTLENGTH);
  if (length <= 0) return {};
  // WM_GETTEXT counts the terminator in the buffer size but not in its result: a text of 5
  // characters needs 6 here and is cut back to 5 below.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = Send(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(hwnd, name, 256);
  return name;
}

ControlView ReadControl(HWND dialog, int id) {
  ControlView view;
  HWND control = ::GetDlgItem(dialog, id);
  if (control == nullptr) return view;
  view.exists = true;
  view.text = WindowText(control);
  view.enabled = ::IsWindowEnabled(control) != FALSE;
  view.visible = ::IsWindowVisible(control) != FALSE;
  view.style = ::GetWindowLongW(control, GWL_STYLE);
  ::GetClientRect(control, &view.rect);
  return view;
}

DialogView ReadDialog(HWND dialog, DWORD thread_id) {
  DialogView view;
  view.caption = WindowText(dialog);
  view.convert = ReadControl(dialog, IDOK);
  view.exit = ReadControl(dialog, IDCANCEL);
  view.list = ReadControl(dialog, IDC_USER_LIST);
  view.label = ReadControl(dialog, -1);
  view.copy_data = ReadControl(dialog, IDC_COPY_DATA);
  view.revert = ReadControl(dialog, IDC_REVERT);
  HWND check = ::GetDlgItem(dialog, IDC_COPY_DATA);
  if (check != nullptr) view.copy_data_check = static_cast<int>(Send(check, BM_GETCHECK));
  HWND list = ::GetDlgItem(dialog, IDC_USER_LIST);
  const LRESULT count = list != nullptr ? Send(list, LB_GETCOUNT) : 0;
  // A count of -1 from a failed Send skips the loop and leaves the list empty.
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = Send(list, LB_GETTEXTLEN, i);
    std::wstring entry(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
    const LRESULT got = Send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    view.users.push_back(entry);
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (::GetGUIThreadInfo(thread_id, &info) && info.hwndFocus != nullptr)
    view.focus_id = ::GetDlgCtrlID(info.hwndFocus);
  return view;
}

std::vector<HWND> ProcessDialogs(DWORD process_id) {
  FindData data{process_id, {}};
  ::EnumWindows(CollectDialogs, reinterpret_cast<LPARAM>(&data));
  return data.found;
}

BoxView ReadBox(HWND box) {
  BoxView view;
  view.hwnd = box;
  view.owner = ::GetWindow(box, GW_OWNER);
  view.caption = WindowText(box);
  std::vector<std::pair<LONG, int>> buttons;
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    const std::wstring cls = ClassName(child);
    const LONG style = ::GetWindowLongW(child, GWL_STYLE);
    if (cls == L"Button") {
      RECT r;
      ::GetWindowRect(child, &r);
      // The left edge comes first in the pair, so sorting gives screen order whatever the order of
      // the child windows.
      buttons.emplace_back(r.left, ::GetDlgCtrlID(child));
      if ((style & 0x0F) == BS_DEFPUSHBUTTON) view.default_button = ::GetDlgCtrlID(child);
    } else if (cls == L"Static") {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        view.icon = IdentifyIcon(child);
      } else {
        std::wstring text = WindowText(child);
        // Empty statics are passed over so that they cannot wipe out the message; of several with
        // text, the last one stays.
        if (!text.empty()) view.text = text;
      }
    }
  }
  std::sort(buttons.begin(), buttons.end());
  for (const auto& b : buttons) view.buttons.push_back(b.second);
  return view;
}

void Pump(DWORD ms) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  for (;;) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The queue is emptied before this check, so Pump(0) still dispatches what is waiting.
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= ms) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
  }
}

}  // namespace dialog_test
