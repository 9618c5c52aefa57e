/*
 * Fetches icon facts from a dialog in another process. ProbeWindow creates a message-only window
 * for the answer, hooks the dialog's thread and posts it a registered message; ReplyProc then
 * stores the answer in `g_reply`. That single slot is cleared before the post and returned after
 * the wait, so calls must not overlap.
 */
#include "window_probe.h"

#include <cstring>
#include <string>

#include "remote_ui.h"
#include "test_folder.h"

namespace dialog_test {
namespace {

std::optional<WindowProbeReply> g_reply;

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    // Both tag and size must match, so the copy below reads exactly one whole reply.
    if (copy->dwData == kProbeReplyTag && copy->cbData == sizeof(WindowProbeReply)) {
      WindowProbeReply reply;
      // The data is valid only while this message is handled, so it has to be copied out.
      std::memcpy(&reply, copy->lpData, sizeof reply);
      g_reply = reply;
    }
    return TRUE;
  }
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

std::optional<WindowProbeReply> ProbeWindow(HWND dialog, DWORD thread_id) {
  static const wchar_t kClass[] = L"Q4T.Tests.WindowProbeReply";
  WNDCLASSW cls{};
  cls.lpfnWndProc = ReplyProc;
  cls.hInstance = ::GetModuleHandleW(nullptr);
  // On later calls registration fails because the class exists, and the window is created from the
  // first one.
  cls.lpszClassName = kClass;
  ::RegisterClassW(&cls);
  HWND reply_to = ::CreateWindowW(kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
  HMODULE dll = ::LoadLibraryW(Wide(Q4T_PROBE_DLL).c_str());
  // GetProcAddress gives a generic function pointer; the export has the hook's signature.
  auto hook_proc =
      dll != nullptr
          ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(dll, "WindowProbeHook")))
          : nullptr;
  HHOOK hook = hook_proc != nullptr ? ::SetWindowsHookExW(WH_GETMESSAGE, hook_proc, dll, thread_id) : nullptr;
  g_reply.reset();
  if (hook != nullptr && reply_to != nullptr) {
    ::PostMessageW(dialog, ::RegisterWindowMessageW(kProbeMessage), reinterpret_cast<WPARAM>(reply_to), 0);
    // Generous: where 32-bit programs run under an emulator, loading the DLL takes seconds.
    WaitFor(60000, [] { return g_reply.has_value(); });
  }
  if (hook != nullptr) ::UnhookWindowsHookEx(hook);
  if (reply_to != nullptr) ::DestroyWindow(reply_to);
  return g_reply;
}

}  // namespace dialog_test
