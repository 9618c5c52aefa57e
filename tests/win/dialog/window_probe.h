// What only the dialog's own process can ask its window: the icons it holds and the drag icon
// it answers. A hook DLL of ours (window_probe_hook.cpp) is loaded into Q4T.exe's GUI thread,
// asks there and sends the answers back as WM_COPYDATA; the system does not carry these
// icon messages between processes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace dialog_test {

inline constexpr wchar_t kProbeMessage[] = L"Q4T.Tests.WindowProbe";
inline constexpr ULONG_PTR kProbeReplyTag = 0x51345450;

struct IconSize {
  int width = 0;
  int height = 0;
  bool operator==(const IconSize&) const = default;
};

// The answer, as sent back (handles as numbers: they are compared, never used, here).
struct WindowProbeReply {
  uint64_t big_icon;     // WM_GETICON ICON_BIG
  uint64_t small_icon;   // WM_GETICON ICON_SMALL
  uint64_t drag_icon;    // WM_QUERYDRAGICON
  uint64_t module_icon;  // LoadIconW(the executable, 128), the module's shared icon
  IconSize big_size;
  IconSize small_size;
};

// Asks the dialog `dialog` of thread `thread_id`; none when the probe cannot be installed or
// gives no answer.
std::optional<WindowProbeReply> ProbeWindow(HWND dialog, DWORD thread_id);

}  // namespace dialog_test
