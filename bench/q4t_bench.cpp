// q4t-bench: how a conversion and a revert compare with the least any tool must do, in one run
// on one disk, printed as the Markdown tables of docs/benchmark.md (`--help` for the options).
//
// Every case starts from a fresh copy of a generated installation (N users x 20 keys), after a
// syncfs of the disk so that no case pays for the one before it. The cases of one size take
// turns (floor, conversion, floor, ...) and each figure is the best of --runs, since the other
// users of a shared machine only ever add time.
//
//   floor            open, write, close each per-user file once, then one syncfs (floor.h)
//   floor + copy     the same, and each user's data file copied once (read, create, write)
//   conversion       probe and conversion, in this process, as q4t-convert --yes does them
//   conversion --copy-data, dry run
//   revert           --revert of the converted folder after each user changed one value and
//                    added a key, against the conversion of the same folder
//   parse            Profile::Parse of the settings file in memory
//   peak memory      a conversion and a revert, each in a process of its own (q4t-bench-peak,
//                    which reads VmHWM)
//   Windows          under Wine: q4t-convert.exe beside the floor program, whole processes,
//                    less the time Wine takes to start a program that does nothing
//
// With --data FILE the Linux times are also written as a table for bench/plot-times.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/linux_cases.h"
#include "bench/markdown.h"
#include "bench/options.h"
#include "bench/plot_data.h"
#include "bench/windows_cases.h"

using namespace q4t;
using namespace q4t::bench;

namespace {

int Failed(const Error& e) {
  std::fprintf(stderr, "q4t-bench: %s\n", e.Describe().c_str());
  return 1;
}

// Every part the options ask for, printed as it is finished.
Status RunParts(const BenchOptions& o) {
  PrintHeading(o);
  if (o.Runs(Part::Linux)) {
    std::vector<SizeResult> sizes;
    for (int n : o.users) {
      auto size = MeasureSize(o, n);
      if (!size) return size.error();
      sizes.push_back(*size);
    }
    PrintLinux(sizes);
    if (o.Runs(Part::Revert)) PrintRevert(sizes);
    if (!o.data_file.empty())
      if (Status s = WritePlotData(o.data_file, sizes); !s) return s;
  }
  if (o.Runs(Part::Parse)) {
    std::vector<ParseResult> parses;
    for (int n : o.users) parses.push_back(MeasureParse(o, n));
    PrintParse(parses);
  }
  if (o.Runs(Part::Memory)) {
    std::vector<MemoryResult> memory;
    for (int n : o.users) {
      auto m = MeasureMemory(o, n);
      if (!m) return m.error();
      memory.push_back(*m);
    }
    PrintMemory(memory);
  }
  if (o.Runs(Part::Windows) && !o.wine_run.empty()) {
    std::vector<WindowsResult> windows;
    for (int n : o.wine_users) {
      auto w = MeasureWindows(o, n);
      if (!w) return w.error();
      windows.push_back(*w);
    }
    PrintWindows(windows);
  }
  return Status::Ok();
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = ParseBenchOptions(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "q4t-bench: %s (q4t-bench --help lists the options)\n",
                 parsed.error().Describe().c_str());
    return 2;
  }
  if (parsed->help) {
    std::printf("%s", UsageText().c_str());
    return 0;
  }
  const BenchOptions& o = parsed->options;
  std::error_code ec;
  std::filesystem::create_directories(o.dir, ec);
  if (ec)
    return Failed(Error{.kind = Error::Kind::Io,
                        .operation = "create folder",
                        .path = o.dir.string(),
                        .detail = ec.message()});
  const Status run = RunParts(o);
  std::filesystem::remove_all(o.dir, ec);
  if (!run) return Failed(run.error());
  return 0;
}
