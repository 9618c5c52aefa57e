// A conversion and a revert of one folder, made with the core's own calls as q4t-convert --yes
// makes them (probe, confirmation answered OK, run), with nothing shown.
#pragma once

#include <filesystem>

#include "platform/result.h"

namespace q4t::bench {

enum class RunKind { Convert, ConvertCopyingData, DryRun, DryRunCopyingData };

// The conversion of the installation in `inst`, "D:" mapped to `drive`. An error when it did
// not end as converted (a dry run: as a dry run).
Status ConvertFolder(const std::filesystem::path& inst, const std::filesystem::path& drive, RunKind kind);

// `--revert` of the same: an error unless it reverted and took a changed section from each of
// `users` per-user files.
Status RevertFolder(const std::filesystem::path& inst, const std::filesystem::path& drive, int users);

}  // namespace q4t::bench
