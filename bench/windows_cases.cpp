/*
 * Runs the floor program and the converter under Wine as child processes and gathers the best
 * times of each in one WindowsResult. MeasureWindows first starts an idle program and makes one
 * discarded run, then calls RunWindowsOnce once per pass. That function puts the folder back
 * between programs that write to it and sends each command through AddWine, which times the child
 * and may read the figure it printed. The first error ends the whole measurement and is returned
 * in place of the result.
 */
#include "bench/windows_cases.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/children.h"
#include "bench/generated_installation.h"
#include "bench/installation.h"

namespace q4t::bench {

namespace fs = std::filesystem;

namespace {

// Wine shows the Linux root as drive Z: by default, so `p` must be absolute: /tmp/a becomes
// Z:\tmp\a, while a relative path would give Z:tmp, which is relative to the drive's current
// folder.
std::string WindowsPath(const fs::path& p) {
  std::string s = "Z:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Puts the launcher and its "64" argument before the program: {floor.exe, -, 0, hold} becomes
// {launcher, 64, floor.exe, -, 0, hold}. `args` is taken by value, so the caller's list stays as
// it was.
std::vector<std::string> UnderWine(const BenchOptions& o, std::vector<std::string> args) {
  args.insert(args.begin(), {o.wine_run.string(), "64"});
  return args;
}

// Times a Windows program under Wine, whole, and adds it to `best`; with `inner`, the floor
// program's own figure (its writing alone) is read from its output.
Status AddWine(const BenchOptions& o, Best& best, const std::vector<std::string>& args,
               double* inner = nullptr) {
  // Every call uses this same file, so the figure in it has to be read before the next program
  // runs.
  const fs::path out = o.dir / "wine-out.txt";
  const std::vector<std::string> argv = UnderWine(o, args);
  auto run = [&]() -> Status {
    auto status = RunChild(argv, out);
    if (!status) return status.error();
    // A program that started but ended with a non-zero code counts as a failure, so AddTimed adds
    // no sample for it. The error names the Windows program, args.front(), and not the launcher at
    // the head of argv.
    if (*status != 0)
      return Error{.kind = Error::Kind::Io,
                   .operation = "run",
                   .path = args.front(),
                   .detail = "ended with " + std::to_string(*status)};
    return Status::Ok();
  };
  // The work is done in child processes, so this process's own CPU time would say nothing about
  // it.
  if (Status s = AddTimed(best, run, CpuOf::Children); !s) return s;
  // Reached after a successful run. The smallest figure is kept apart from `best`, so it may
  // belong to another run than best.wall.
  if (inner) {
    double v = Best::kNotRun;
    std::ifstream(out) >> v;
    *inner = std::min(*inner, v);
  }
  return Status::Ok();
}

Status RunWindowsOnce(const BenchOptions& o, const Installation& at, const std::string& settings,
                      WindowsResult& r) {
  const std::string floor_exe = (o.windows_build / "bench" / "q4t-win-floor.exe").string();
  const std::string convert_exe = (o.windows_build / "cli" / "q4t-convert.exe").string();
  const std::string folder = WindowsPath(at.inst());
  const std::string n = std::to_string(r.users);
  if (Status s = at.Reset(settings); !s) return s;
  // With 0 users the floor program's list of files is empty: it starts, writes nothing and ends,
  // so its whole time is the cost of starting a program. As it leaves no files, the next run needs
  // no Reset before it.
  if (Status s = AddWine(o, r.start, {floor_exe, folder, "0", "none"}); !s) return s;
  if (Status s = AddWine(o, r.floor, {floor_exe, folder, n, "none"}, &r.floor_inner); !s) return s;
  // The run before left one file per user in the folder. Without a Reset the next program would
  // replace files where it is meant to create them, which is different work.
  if (Status s = at.Reset(settings); !s) return s;
  if (Status s = AddWine(o, r.floor_flush, {floor_exe, folder, n, "flush"}, &r.flush_inner); !s) return s;
  if (Status s = at.Reset(settings); !s) return s;
  // "after" writes all the files first and then flushes them from 4 threads.
  if (Status s = AddWine(o, r.floor_after, {floor_exe, folder, n, "after", "4"}, &r.after_inner); !s)
    return s;
  if (Status s = at.Reset(settings); !s) return s;
  // --yes keeps the converter from asking for a confirmation. It prints no figure of its own to
  // read, so no `inner` is passed.
  return AddWine(o, r.convert, {convert_exe, "--yes", folder});
}

}  // namespace

Result<WindowsResult> MeasureWindows(const BenchOptions& o, int users) {
  WindowsResult r;
  r.users = users;
  const std::string floor_exe = (o.windows_build / "bench" / "q4t-win-floor.exe").string();
  const std::string settings = SettingsFile(users);
  Installation at{o.dir / "windows"};
  // Wine's prefix made, and its server kept up by an idle program while the runs are timed.
  IdleChild holder;
  if (Status s = holder.Start(UnderWine(o, {floor_exe, "-", "0", "hold"})); !s) return s.error();
  // Takes the sample of a first run that is thrown away, so that what Wine does once is not
  // charged to the timed runs. The folder need not be there yet, since with 0 users and mode
  // "none" the program opens no file.
  Best warm_up;
  if (Status s = AddWine(o, warm_up, {floor_exe, WindowsPath(at.inst()), "0", "none"}); !s) return s.error();
  // Each pass runs every case once, rather than one case many times in a row, so a slow spell of
  // the machine is spread over the cases. `r` gathers the best over all passes; with o.runs at 0
  // its figures stay NotRun.
  for (int run = 0; run < o.runs; ++run) {
    std::fprintf(stderr, "  Windows, %d users, run %d of %d\n", users, run + 1, o.runs);
    if (Status s = RunWindowsOnce(o, at, settings, r); !s) return s.error();
  }
  holder.Stop();
  if (Status s = at.Remove(); !s) return s.error();
  return r;
}

}  // namespace q4t::bench
