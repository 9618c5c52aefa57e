// The hook DLL of window_probe.h. It runs inside Q4T.exe, on the dialog's thread.
#include <windows.h>

#include "res/resource.h"
#include "window_probe.h"

namespace {

// GetIconInfo hands over new bitmaps that the caller must delete, the mask as well as the colour
// one. A null icon or a failed query gives 0 x 0. A monochrome 32x32 icon has a mask 64 high,
// hence the halving.
dialog_test::IconSize SizeOf(HICON icon) {
  dialog_test::IconSize size;
  ICONINFO info{};
  if (icon == nullptr || !::GetIconInfo(icon, &info)) return size;
  BITMAP bitmap{};
  ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  size.width = bitmap.bmWidth;
  // A monochrome icon stacks its mask and image in one bitmap.
  size.height = info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2;
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return size;
}

uint64_t Number(HICON icon) { return reinterpret_cast<uintptr_t>(icon); }

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK WindowProbeHook(int code, WPARAM removed, LPARAM lparam) {
  // Registering the same string gives the same message number in both processes.
  static const UINT probe = ::RegisterWindowMessageW(dialog_test::kProbeMessage);
  auto* msg = reinterpret_cast<MSG*>(lparam);
  // The hook also runs for peeks that leave the message queued; answering only on removal gives
  // one reply per post.
  if (code == HC_ACTION && removed == PM_REMOVE && msg->message == probe) {
    HWND dialog = msg->hwnd;
    HWND reply_to = reinterpret_cast<HWND>(msg->wParam);
    auto big = reinterpret_cast<HICON>(::SendMessageW(dialog, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(::SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0));
    auto drag = reinterpret_cast<HICON>(::SendMessageW(dialog, WM_QUERYDRAGICON, 0, 0));
    // The null name means the running program, not this DLL. The icon is shared and must not be
    // destroyed.
    HICON module = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON));
    dialog_test::WindowProbeReply reply{Number(big),    Number(small), Number(drag),
                                        Number(module), SizeOf(big),   SizeOf(small)};
    // Sent, not posted: `reply` lives on this stack and must outlast the receiver's handling.
    COPYDATASTRUCT copy{dialog_test::kProbeReplyTag, sizeof reply, &reply};
    ::SendMessageW(reply_to, WM_COPYDATA, reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(&copy));
    msg->message = WM_NULL;  // ours, not the dialog's
  }
  return ::CallNextHookEx(nullptr, code, removed, lparam);
}
