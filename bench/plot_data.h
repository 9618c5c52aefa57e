// The Linux times of a run as a plain table, one row per size, which bench/plot-times draws.
#pragma once

#include <filesystem>
#include <vector>

#include "bench/linux_cases.h"
#include "platform/result.h"

namespace q4t::bench {

// Columns, separated by tabs after a header line starting with "#": users, then the best wall
// time in milliseconds of the floor, the conversion, the floor with copies, the conversion
// with --copy-data, the revert and the dry run; "?" for a case not run.
Status WritePlotData(const std::filesystem::path& path, const std::vector<SizeResult>& sizes);

}  // namespace q4t::bench
