// Other programs run from the benchmark: the peak-memory program and, under Wine, the Windows
// build.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace q4t::bench {

// Runs `argv` (argv[0] being the program's path) to its end, its standard output written to
// `output` (thrown away when empty) and its standard error thrown away. Its exit status; an
// error when it could not be started or did not exit by itself.
Result<int> RunChild(const std::vector<std::string>& argv, const std::filesystem::path& output = {});

// A program that runs, doing nothing, until its standard input ends: kept running around a
// series of runs, it keeps Wine's server up between them.
class IdleChild {
 public:
  IdleChild() = default;
  IdleChild(const IdleChild&) = delete;  // one owner ends it
  IdleChild& operator=(const IdleChild&) = delete;
  Status Start(const std::vector<std::string>& argv);
  void Stop();  // ends its input and waits for it
  ~IdleChild() { Stop(); }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

// The folder of this program, where the benchmark's other programs are.
Result<std::filesystem::path> OwnFolder();

}  // namespace q4t::bench
