// The Windows build under Wine (64-bit): q4t-convert.exe beside the floor program, whole
// processes, with the time Wine takes to start a program that does nothing measured apart.
#pragma once

#include "bench/options.h"
#include "bench/timing.h"
#include "platform/result.h"

namespace q4t::bench {

struct WindowsResult {
  int users = 0;
  Best start, floor, floor_flush, floor_after, convert;
  // The floor program's own timing of its writing, start-up excluded.
  double floor_inner = Best::kNotRun, flush_inner = Best::kNotRun, after_inner = Best::kNotRun;
};

Result<WindowsResult> MeasureWindows(const BenchOptions& o, int users);

}  // namespace q4t::bench
