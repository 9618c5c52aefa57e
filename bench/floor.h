// The floor: the least any tool must do to leave the same per-user files in the folder, each
// written once with the plainest system calls, and then one syncfs.
#pragma once

#include <string>
#include <vector>

#include "bench/installation.h"
#include "platform/result.h"

namespace q4t::bench {

// What the floor writes, made before the timing starts.
struct FloorFiles {
  std::vector<std::string> names;      // user IDs
  std::vector<std::string> plain;      // each per-user file
  std::vector<std::string> with_copy;  // each per-user file naming the user's data copy

  static FloorFiles For(int users);
};

enum class DataCopies { No, Yes };

// Each per-user file opened, written and closed once; with DataCopies::Yes each user's data
// file copied from the shared one first (read, create, write).
Status Floor(const Installation& at, const FloorFiles& files, DataCopies copies);

}  // namespace q4t::bench
