/*
 * Registers a window class under the help engine's class name and keeps one window of it for the
 * listener's lifetime. A request reaches WindowProc, which finds its listener through the window's
 * user data, has Decode unpack the block and appends the result to requests_. Windows runs
 * WindowProc on the thread that created the window, so that thread must be handling messages for
 * another process's request to get through.
 */
#include "help_listener.h"

#include <cstring>

namespace dialog_test {
namespace {

constexpr wchar_t kEngineClass[] = L"MS_WINHELP";

// The request block: WORD size, WORD command, LONG data, LONG reserved, WORD offset of the
// file name, WORD offset of extra data; the file name follows as a NUL-terminated string.
bool Decode(const COPYDATASTRUCT& copy, HelpRequest& out) {
  const auto* bytes = static_cast<const unsigned char*>(copy.lpData);
  if (bytes == nullptr || copy.cbData < 16) return false;
  // Low byte first: bytes 34 12 (hex) give 0x1234. The 16-byte minimum above covers each fixed
  // offset read here.
  auto word = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | (bytes[at + 1] << 8)); };
  out.command = word(2);
  out.data = static_cast<unsigned long>(word(4) | (word(6) << 16));
  const unsigned name_at = word(12);
  // Offset 0 leaves the file empty. The length is capped at the block's end, so a missing
  // terminator cannot cause a read past it.
  if (name_at != 0 && name_at < copy.cbData) {
    const char* name = reinterpret_cast<const char*>(bytes + name_at);
    out.file.assign(name, strnlen(name, copy.cbData - name_at));
  }
  return true;
}

}  // namespace

HelpListener::HelpListener() {
  WNDCLASSW cls{};
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = ::GetModuleHandleW(nullptr);
  cls.lpszClassName = kEngineClass;
  ::RegisterClassW(&cls);
  window_ =
      ::CreateWindowW(kEngineClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, cls.hInstance, nullptr);
  // Messages sent during CreateWindowW come before this pointer is set; WindowProc then sees null
  // and uses default handling.
  if (window_ != nullptr) ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HelpListener::~HelpListener() {
  if (window_ != nullptr) ::DestroyWindow(window_);
}

LRESULT CALLBACK HelpListener::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<HelpListener*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_COPYDATA && self != nullptr) {
    HelpRequest request;
    if (Decode(*reinterpret_cast<const COPYDATASTRUCT*>(lparam), request)) self->requests_.push_back(request);
    return TRUE;
  }
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace dialog_test
