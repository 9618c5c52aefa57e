// Timing one case: wall time and the CPU time of this process or of its children, and the best
// of several runs, since the other users of a shared machine only ever add time.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/result.h"

namespace q4t::bench {

struct Sample {
  double wall = 0, user = 0, sys = 0;  // milliseconds
};

enum class CpuOf {
  ThisProcess,
  Children,  // the processes the case started and waited for
};

// Times `run`; its error when it failed.
Result<Sample> Time(const std::function<Status()>& run, CpuOf cpu = CpuOf::ThisProcess);

// The best of the samples added, and the slowest wall time for the noise. A figure no sample
// was added to stays NotRun.
struct Best {
  static constexpr double kNotRun = 1e300;
  double wall = kNotRun, user = kNotRun, sys = kNotRun, worst_wall = 0;
  void Add(const Sample& s);
};

inline bool NotRun(double ms) { return ms >= Best::kNotRun; }

// Times `run` and adds it to `best`; `run`'s error otherwise.
Status AddTimed(Best& best, const std::function<Status()>& run, CpuOf cpu = CpuOf::ThisProcess);

// Every file of the file system holding `path` written to the disk, so that no case pays for
// the writing of the one before it.
void SyncDisk(const std::filesystem::path& path);

// An Io error for the operation just failed, with errno's text.
Error SystemError(const char* operation, const std::string& path);

}  // namespace q4t::bench
