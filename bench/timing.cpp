/*
 * Takes a steady clock and the CPU counters around one call of a function, and keeps the smallest
 * figures over repeated calls. AddTimed is the path between the two halves: Time makes a Sample,
 * and Best::Add receives it when the call succeeded. A failed call hands back its error and leaves
 * the Best as it was. SyncDisk and SystemError stand apart from the timing and share no state with
 * it.
 */
#include "bench/timing.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace q4t::bench {

namespace {

// Seconds and microseconds joined as milliseconds: 2 s and 500000 us give 2000 + 500 = 2500.
double Ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

}  // namespace

Result<Sample> Time(const std::function<Status()>& run, CpuOf cpu) {
  rusage before{}, after{};
  // RUSAGE_CHILDREN counts a child once it has ended and been waited for, so `run` must wait for
  // its children before it returns or their time is missed.
  const int who = cpu == CpuOf::Children ? RUSAGE_CHILDREN : RUSAGE_SELF;
  // The counters run from the start of the process, hence the difference of two readings. They are
  // read outside the two clock readings, which keeps their own cost out of the wall time.
  getrusage(who, &before);
  const auto t0 = std::chrono::steady_clock::now();
  Status status = run();
  const auto t1 = std::chrono::steady_clock::now();
  getrusage(who, &after);
  if (!status) return status.error();
  return Sample{std::chrono::duration<double, std::milli>(t1 - t0).count(),
                Ms(after.ru_utime) - Ms(before.ru_utime), Ms(after.ru_stime) - Ms(before.ru_stime)};
}

void Best::Add(const Sample& s) {
  // Each minimum is taken by itself, so the figures may come from different runs: wall 10, user 4
  // and then wall 8, user 5 leave wall 8, user 4.
  wall = std::min(wall, s.wall);
  user = std::min(user, s.user);
  sys = std::min(sys, s.sys);
  worst_wall = std::max(worst_wall, s.wall);
}

Status AddTimed(Best& best, const std::function<Status()>& run, CpuOf cpu) {
  Result<Sample> sample = Time(run, cpu);
  if (!sample) return sample.error();
  best.Add(*sample);
  return Status::Ok();
}

void SyncDisk(const std::filesystem::path& path) {
  // syncfs needs a descriptor on the file system, and O_DIRECTORY makes the open fail unless
  // `path` is a folder. When it fails nothing is synced and the caller is not told.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

Error SystemError(const char* operation, const std::string& path) {
  // errno is copied first because building the strings below may change it.
  const int code = errno;
  return Error{.kind = Error::Kind::Io,
               .operation = operation,
               .path = path,
               .code = code,
               .detail = std::strerror(code)};
}

}  // namespace q4t::bench
