#include <windows.h>

#include "platform/backend.h"

namespace q4t {

namespace {

volatile LONG stop_requested = 0;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI NoteStop(DWORD event) {
  InterlockedExchange(&stop_requested, 1);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The console is closing (or the user logging off, the machine shutting down): the system ends
  // the process as soon as this returns, or after about five seconds in any case. Held here,
  // the process ends instead when the run, having stopped at its safe point, returns from main.
  Sleep(kStopGraceMs);
  return TRUE;
}

}  // namespace

void WatchStopRequests(bool watch) { SetConsoleCtrlHandler(NoteStop, watch ? TRUE : FALSE); }

bool StopRequested() { return InterlockedCompareExchange(&stop_requested, 0, 0) != 0; }

}  // namespace q4t
