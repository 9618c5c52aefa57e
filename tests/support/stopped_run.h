// Running something over the real file system and stopping it just before its N-th change to
// the disk, for the tests that check what a stopped run leaves behind.
#pragma once

#include <functional>
#include <memory>

#include "tests/support/faulty_file_system.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace q4t::testing {

// Runs `run` through a FaultyFileSystem over `real()` and stops it before its `stop_at`-th
// change. Returns false when it finished before reaching that change.
inline bool RunStoppedAt(int stop_at, const std::function<std::unique_ptr<FileSystem>()>& real,
                         const std::function<void(FileSystem&)>& run) {
#ifndef _WIN32
  constexpr int kFinishedWithoutStop = 100;
  // A real stop: the process dies on the spot, with no cleanup of any kind.
  pid_t child = fork();
  if (child == 0) {
    FaultyFileSystem fs(real());
    fs.before_change = [&](int n, const std::string&) {
      if (n == stop_at) _exit(0);
      return true;
    };
    run(fs);
    _exit(kFinishedWithoutStop);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return !(WIFEXITED(status) && WEXITSTATUS(status) == kFinishedWithoutStop);
#else
  // No fork here: from the stop on, every change fails, as if the process had died there.
  FaultyFileSystem fs(real());
  bool reached = false;
  fs.before_change = [&](int n, const std::string&) {
    reached = reached || n >= stop_at;
    return !reached;
  };
  run(fs);
  return reached;
#endif
}

}  // namespace q4t::testing
