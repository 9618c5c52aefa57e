// q4t-bench-peak: one conversion or one revert of a folder, in a process of its own, and the
// peak resident memory it took, for the memory figures of q4t-bench.
//
//   q4t-bench-peak convert|convert-copy|revert FOLDER DRIVE USERS
//
// (convert-copy: the conversion with --copy-data, for a profile of that path.)
// FOLDER holds KumoTaba.ini, "D:" is mapped to DRIVE, and USERS is how many users the revert
// must find changed. It prints the peak in KiB and ends with 0, or says what failed and ends
// with 1 (2 for a usage error).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/folder_runs.h"

namespace {

// This process's peak resident memory in KiB. VmHWM, not getrusage's ru_maxrss: a program
// started from a large process inherits that process's peak in ru_maxrss, while VmHWM starts
// afresh at exec.
long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 5 ? argv[1] : "";
  const int users = argc == 5 ? std::atoi(argv[4]) : 0;
  if ((what != "convert" && what != "convert-copy" && what != "revert") || users < 1) {
    std::fprintf(stderr, "usage: q4t-bench-peak convert|convert-copy|revert FOLDER DRIVE USERS\n");
    return 2;
  }
  using q4t::bench::RunKind;
  const q4t::Status done =
      what == "revert"
          ? q4t::bench::RevertFolder(argv[2], argv[3], users)
          : q4t::bench::ConvertFolder(argv[2], argv[3],
                                      what == "convert" ? RunKind::Convert : RunKind::ConvertCopyingData);
  if (!done) {
    std::fprintf(stderr, "q4t-bench-peak: %s\n", done.error().Describe().c_str());
    return 1;
  }
  const long kib = PeakResidentKib();
  if (kib == 0) {
    std::fprintf(stderr, "q4t-bench-peak: no VmHWM in /proc/self/status\n");
    return 1;
  }
  std::printf("%ld\n", kib);
  return 0;
}
