// What one run of q4t-bench measures, read from its command line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace q4t::bench {

// The parts of a run, chosen with --cases. Copy and Revert are additions to Linux: they are
// timed in its turns, against its figures.
enum class Part { Linux, Copy, Revert, Parse, Memory, Windows };

struct BenchOptions {
  std::vector<int> users{1000, 10000, 100000};
  std::vector<int> wine_users{1000, 10000};
  int runs = 3;                    // each figure is the best of this many
  std::filesystem::path dir;       // where the installations are made; removed at the end
  std::filesystem::path wine_run;  // empty: the Windows part is not run
  std::filesystem::path windows_build;
  std::filesystem::path data_file;  // empty: no table of times for the picture
  std::vector<Part> parts{Part::Linux, Part::Copy, Part::Revert, Part::Parse, Part::Memory, Part::Windows};

  bool Runs(Part part) const;
};

struct ParsedOptions {
  BenchOptions options;
  bool help = false;
};

std::string UsageText();

// An Invalid error names the option and what is wrong with it.
Result<ParsedOptions> ParseBenchOptions(int argc, char** argv);

}  // namespace q4t::bench
