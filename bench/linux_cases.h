// The Linux cases: the conversion (with and without data copies), its dry run and the revert
// against the floor, parsing alone, and peak memory.
#pragma once

#include <cstddef>

#include "bench/options.h"
#include "bench/timing.h"
#include "platform/result.h"

namespace q4t::bench {

struct SizeResult {
  int users = 0;
  Best floor, floor_copy, convert, convert_copy, dry, dry_copy;
  Best revert;  // each user having changed one value and added a key since the conversion
};

// The installation of `users` users, converted in this process, taking turns with the floor.
Result<SizeResult> MeasureSize(const BenchOptions& o, int users);

struct ParseResult {
  int users = 0;
  std::size_t bytes = 0;
  double best_ms = 0;
};

// Profile::Parse of the settings file in memory, best of at least 5.
ParseResult MeasureParse(const BenchOptions& o, int users);

struct MemoryResult {
  int users = 0;
  std::size_t bytes = 0;          // the settings file
  long convert_kib = 0;           // peak resident memory
  long revert_kib = 0;            // 0: not measured
  std::size_t keyless_bytes = 0;  // the settings file of as many keyless sections
  long keyless_kib = 0;           // its conversion's peak
};

// A conversion, and with Part::Revert a revert, each in a process of its own (q4t-bench-peak);
// then the conversion of a settings file listing as many users with no keys.
Result<MemoryResult> MeasureMemory(const BenchOptions& o, int users);

}  // namespace q4t::bench
