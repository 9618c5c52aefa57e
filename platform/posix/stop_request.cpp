#include <signal.h>

#include <csignal>

#include "platform/backend.h"

namespace q4t {

namespace {

volatile std::sig_atomic_t stop_requested = 0;

extern "C" void NoteStop(int) { stop_requested = 1; }

}  // namespace

// SA_RESTART: a call the signal lands in (a write to the terminal) carries on instead of
// failing with EINTR, so no part of a message is lost to it.
void WatchStopRequests(bool watch) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = watch ? SA_RESTART : 0;
  action.sa_handler = watch ? NoteStop : SIG_DFL;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stop_requested != 0; }

}  // namespace q4t
