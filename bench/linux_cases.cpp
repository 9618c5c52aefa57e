/*
 * Times the conversion, its dry run and the revert against the floor, and takes parse times and
 * peak memory beside them. MeasureSize repeats RunSizeOnce and lets one SizeResult gather the
 * times of all runs, while MeasureMemory hands the work to a child process and reads its figure
 * back from a file. The state that links the steps is the folder on disk: a revert needs the
 * converted folder, so it comes straight after the conversion, and Reset clears the way for what
 * follows. Preparation stays outside the timed lambdas.
 */
#include "bench/linux_cases.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "bench/children.h"
#include "bench/floor.h"
#include "bench/folder_runs.h"
#include "bench/generated_installation.h"
#include "bench/installation.h"
#include "profile/profile.h"

namespace q4t::bench {

namespace {

// One run of each case, in turns, every case on a fresh installation.
Status RunSizeOnce(const BenchOptions& o, const Installation& at, const std::string& settings,
                   const FloorFiles& files, SizeResult& r) {
  // The inner lambda is called after converts has returned, so it holds kind by value; the
  // installation belongs to the caller and outlives both.
  auto converts = [&at](RunKind kind) {
    return [&at, kind] { return ConvertFolder(at.inst(), at.drive(), kind); };
  };
  if (Status s = at.Reset(settings); !s) return s;
  if (Status s = AddTimed(r.floor, [&] { return Floor(at, files, DataCopies::No); }); !s) return s;
  if (Status s = at.Reset(settings); !s) return s;
  if (Status s = AddTimed(r.convert, converts(RunKind::Convert)); !s) return s;
  // No Reset here: the revert works on the folder just converted. EditUsers changes the file of
  // every user, so r.users is exactly the number of changed sections RevertFolder must find.
  if (o.Runs(Part::Revert)) {
    if (Status s = at.EditUsers(r.users); !s) return s;
    if (Status s = AddTimed(r.revert, [&] { return RevertFolder(at.inst(), at.drive(), r.users); }); !s)
      return s;
  }
  if (o.Runs(Part::Copy)) {
    if (Status s = at.Reset(settings); !s) return s;
    if (Status s = AddTimed(r.floor_copy, [&] { return Floor(at, files, DataCopies::Yes); }); !s) return s;
    if (Status s = at.Reset(settings); !s) return s;
    if (Status s = AddTimed(r.convert_copy, converts(RunKind::ConvertCopyingData)); !s) return s;
  }
  // One Reset serves both dry runs, since the second counts on the first leaving the folder as it
  // was.
  if (Status s = at.Reset(settings); !s) return s;
  if (Status s = AddTimed(r.dry, converts(RunKind::DryRun)); !s) return s;
  return AddTimed(r.dry_copy, converts(RunKind::DryRunCopyingData));
}

// The peak resident KiB that q4t-bench-peak reports for `what` ("convert" or "revert").
Result<long> PeakOf(const BenchOptions& o, const Installation& at, const char* what, int users) {
  auto folder = OwnFolder();
  if (!folder) return folder.error();
  const std::filesystem::path report = o.dir / "peak.txt";
  const std::string program = (*folder / "q4t-bench-peak").string();
  // The program prints the peak as a single number, which lands in the report file and is read
  // from there below.
  auto status =
      RunChild({program, what, at.inst().string(), at.drive().string(), std::to_string(users)}, report);
  if (!status) return status.error();
  if (*status != 0)
    return Error{.kind = Error::Kind::Io,
                 .operation = what,
                 .path = at.inst().string(),
                 .detail = "q4t-bench-peak ended with " + std::to_string(*status)};
  long kib = 0;
  std::ifstream(report) >> kib;
  return kib;
}

}  // namespace

Result<SizeResult> MeasureSize(const BenchOptions& o, int users) {
  SizeResult r;
  r.users = users;
  // Settings and floor files are built once for all runs, outside any timing.
  const std::string settings = SettingsFile(users);
  const FloorFiles files = FloorFiles::For(users);
  Installation at{o.dir / "linux"};
  for (int run = 0; run < o.runs; ++run) {
    std::fprintf(stderr, "  %d users, run %d of %d\n", users, run + 1, o.runs);
    if (Status s = RunSizeOnce(o, at, settings, files, r); !s) return s.error();
  }
  if (Status s = at.Remove(); !s) return s.error();
  return r;
}

ParseResult MeasureParse(const BenchOptions& o, int users) {
  const std::string settings = SettingsFile(users);
  Best best;
  // With the default of 3 runs this makes 5; with --runs 8 it makes 8.
  for (int run = 0; run < std::max(o.runs, 5); ++run) {
    // Parse takes its text by move, so each run needs a copy, made before the clock starts.
    std::string copy = settings;
    // Declared outside the lambda so that the profile outlives the timed part.
    std::optional<Profile> parsed;
    auto sample = Time([&] {
      parsed.emplace(Profile::Parse(std::move(copy), CodePage::Japanese()));
      return Status::Ok();
    });
    best.Add(*sample);  // parsing cannot fail
    parsed.reset();     // freed outside the timing
  }
  return {users, settings.size(), best.wall};
}

// The peak of converting a fresh installation whose settings file is `settings`.
Result<long> ConversionPeakOf(const BenchOptions& o, const Installation& at, const std::string& settings,
                              int users) {
  if (Status s = at.Reset(settings); !s) return s.error();
  return PeakOf(o, at, "convert", users);
}

Result<MemoryResult> MeasureMemory(const BenchOptions& o, int users) {
  MemoryResult m;
  m.users = users;
  Installation at{o.dir / "memory"};
  const std::string settings = SettingsFile(users);
  m.bytes = settings.size();
  auto convert = ConversionPeakOf(o, at, settings, users);
  if (!convert) return convert.error();
  m.convert_kib = *convert;
  // The revert has to come before the keyless case, whose Reset deletes the converted folder.
  if (o.Runs(Part::Revert)) {
    if (Status s = at.EditUsers(users); !s) return s.error();
    auto revert = PeakOf(o, at, "revert", users);
    if (!revert) return revert.error();
    m.revert_kib = *revert;
  }
  const std::string keyless = KeylessSettingsFile(users);
  m.keyless_bytes = keyless.size();
  auto keyless_peak = ConversionPeakOf(o, at, keyless, users);
  if (!keyless_peak) return keyless_peak.error();
  m.keyless_kib = *keyless_peak;
  if (Status s = at.Remove(); !s) return s.error();
  return m;
}

}  // namespace q4t::bench
