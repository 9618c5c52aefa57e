/*
 * Builds the whole table as one string, then writes it in a single call.
 */
#include "bench/plot_data.h"

#include <cstdio>
#include <string>

#include "bench/installation.h"

namespace q4t::bench {

namespace {

// Brings its own leading tab, so a row needs no separator after the user count.
std::string Cell(double ms) {
  if (NotRun(ms)) return "\t?";
  char b[32];
  std::snprintf(b, sizeof b, "\t%.3f", ms);
  return b;
}

}  // namespace

Status WritePlotData(const std::filesystem::path& path, const std::vector<SizeResult>& sizes) {
  std::string table = "# users\tfloor\tconversion\tfloor+copy\tconversion --copy-data\trevert\tdry run\n";
  for (const SizeResult& r : sizes) {
    table += std::to_string(r.users);
    // This order has to match the header line above.
    for (const Best* b : {&r.floor, &r.convert, &r.floor_copy, &r.convert_copy, &r.revert, &r.dry})
      table += Cell(b->wall);
    table += "\n";
  }
  return WriteWholeFile(path.string(), table);
}

}  // namespace q4t::bench
