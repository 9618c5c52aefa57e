// Windows XP has no GetTickCount64, which the thread support of the C++ runtime (condition
// waits, under every function-local static) imports. Defining the import's slot here keeps
// it out of the import table, so the programs start on XP: where the system has the function
// (Windows Vista on) it is called, elsewhere the 32-bit count is widened by counting its wraps.
// Every program that links the platform library compiles this file itself (an interface
// source), since only an object of the program, not a library member, takes the slot's name
// before the system's import library does.
#include <windows.h>

#include <atomic>

namespace {

using TickCountFunction = ULONGLONG(WINAPI*)();

// Namespace scope and constant-initialised: no guard, which would need the thread support
// that calls this function.
std::atomic<TickCountFunction> g_system{nullptr};
std::atomic<bool> g_looked_up{false};
std::atomic<ULONGLONG> g_last{0};

ULONGLONG WINAPI TickCount64() {
  if (!g_looked_up.load(std::memory_order_acquire)) {
    g_system = reinterpret_cast<TickCountFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTickCount64")));
    g_looked_up.store(true, std::memory_order_release);
  }
  if (TickCountFunction system = g_system.load()) return system();
  const DWORD now = ::GetTickCount();
  ULONGLONG last = g_last.load();
  for (;;) {
    ULONGLONG next = (last & ~0xFFFFFFFFull) | now;
    if (now < static_cast<DWORD>(last)) next += 0x100000000ull;  // the 32-bit count wrapped
    if (g_last.compare_exchange_weak(last, next)) return next;
  }
}

}  // namespace

#if defined(_WIN64)
extern "C" TickCountFunction q4t_imp_GetTickCount64 __asm__("__imp_GetTickCount64");
TickCountFunction q4t_imp_GetTickCount64 = TickCount64;
#else
extern "C" TickCountFunction q4t_imp_GetTickCount64 __asm__("__imp__GetTickCount64@0");
TickCountFunction q4t_imp_GetTickCount64 = TickCount64;
#endif
