// How a conversion compares with the least any tool must do, in one run on one disk, printed as
// the Markdown tables of docs/benchmark.md.
//
//   q4t-bench [--users 1000,10000,100000] [--runs 3] [--dir DIR] [--cases linux,copy,parse,memory,windows]
//             [--wine-run tools/wine-run --windows-build build/win64 [--wine-users 1000,10000]]
//
// Every case starts from a fresh copy of a generated installation (N users x 20 keys), after a
// syncfs of the disk so that no case pays for the one before it. The cases of one size take
// turns (floor, conversion, floor, ...) and each figure is the best of --runs, since the other
// users of a shared machine only ever add time.
//
//   floor            open, write, close each per-user file once, then one syncfs
//   floor + copy     the same, and each user's data file copied once (read, create, write)
//   conversion       probe and conversion, in this process, as q4t-convert --yes does them
//   conversion --copy-data, dry run
//   parse            Profile::Parse of the settings file in memory
//   peak memory      a conversion in a process of its own (ru_maxrss)
//   Windows          under Wine: q4t-convert.exe beside the floor program, whole processes,
//                    less the time Wine takes to start a program that does nothing
//
// Internal: q4t-bench --convert-once FOLDER DATA_DIR PEAK_FILE converts one folder.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/generated_installation.h"
#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/settings_probe.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace fs = std::filesystem;
using namespace q4t;
using namespace q4t::bench;

namespace {

struct Options {
  std::vector<int> users{1000, 10000, 100000};
  std::vector<int> wine_users{1000, 10000};
  int runs = 3;
  fs::path dir = fs::temp_directory_path() / "q4t-bench";
  std::string wine_run;
  fs::path windows_build;
  std::string cases = "linux,copy,parse,memory,windows";  // which parts to run
  bool Runs(const char* part) const { return cases.find(part) != std::string::npos; }
};

std::vector<int> ParseList(const char* text) {
  std::vector<int> out;
  for (const char* p = text; *p;) {
    out.push_back(std::atoi(p));
    p = std::strchr(p, ',');
    if (!p) break;
    ++p;
  }
  return out;
}

// ---- measuring ----

struct Sample {
  double wall = 0, user = 0, sys = 0;  // milliseconds
};

double Ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Times `run` in this process; `children` counts the CPU of waited-for child processes instead.
Sample Time(const std::function<bool()>& run, bool children = false) {
  rusage before{}, after{};
  const int who = children ? RUSAGE_CHILDREN : RUSAGE_SELF;
  getrusage(who, &before);
  auto t0 = std::chrono::steady_clock::now();
  bool ok = run();
  auto t1 = std::chrono::steady_clock::now();
  getrusage(who, &after);
  if (!ok) {
    std::fprintf(stderr, "q4t-bench: a case failed\n");
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(t1 - t0).count(),
          Ms(after.ru_utime) - Ms(before.ru_utime), Ms(after.ru_stime) - Ms(before.ru_stime)};
}

struct Best {
  double wall = 1e300, user = 1e300, sys = 1e300, worst_wall = 0;
  void Add(const Sample& s) {
    wall = std::min(wall, s.wall);
    user = std::min(user, s.user);
    sys = std::min(sys, s.sys);
    worst_wall = std::max(worst_wall, s.wall);
  }
};

void SyncDisk(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// ---- the installation ----

// root/inst/KumoTaba.ini and root/D/Data/shared.kvt, "D:" being mapped to root/D.
struct Installation {
  fs::path root;
  fs::path inst() const { return root / "inst"; }
  fs::path drive() const { return root / "D"; }
  fs::path data() const { return root / "D" / "Data"; }

  void Reset(const std::string& settings) const {
    fs::remove_all(root);
    fs::create_directories(inst());
    fs::create_directories(data());
    WriteBytes(inst() / kSettingsFileName, settings);
    WriteBytes(data() / "shared.kvt", DataFile());
    SyncDisk(root);
  }
};

class QuietFrontEnd : public FrontEnd {
 public:
  QuietFrontEnd(const std::vector<std::string>& users, bool copy) : users_(users), copy_(copy) {}
  int UserCount() override { return static_cast<int>(users_.size()); }
  std::string UserAt(int i) override { return users_[static_cast<std::size_t>(i)]; }
  bool CopyDataChecked() override { return copy_; }
  Answer Show(const Message&) override { return Answer::Ok; }

 private:
  const std::vector<std::string>& users_;
  bool copy_;
};

RunOutcome ConvertFolder(const fs::path& inst, const fs::path& drive, bool copy, bool dry_run) {
  auto files = OpenSystemFileSystem({932, {{"D:", drive.string()}}});
  CodePage cp = CodePage::Japanese();
  ProbeResult probe = ProbeSettings(*files, (inst / kSettingsFileName).string(), cp);
  QuietFrontEnd ui(probe.users, copy);
  return RunConversion(*files, probe, cp, ui, RunOptions{dry_run}).outcome;
}

bool WriteFileOnce(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

// A copy as plainly as it can be made: read the source whole, create the target, write it.
bool CopyOnce(const std::string& from, const std::string& to) {
  char buffer[kDataFileSize * 2];
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  ssize_t n = ::read(in, buffer, sizeof buffer);
  ::close(in);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0 || n < 0) return false;
  bool ok = ::write(out, buffer, static_cast<std::size_t>(n)) == n;
  return ::close(out) == 0 && ok;
}

// The floor: the same per-user files written once, with or without the data copies.
bool Floor(const Installation& at, const std::vector<std::string>& names,
           const std::vector<std::string>& plain, const std::vector<std::string>& with_copy, bool copy) {
  const std::string inst = at.inst().string() + "/", data = at.data().string() + "/";
  const std::string shared = data + "shared.kvt";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (copy && !CopyOnce(shared, data + names[i] + ".kvt")) return false;
    if (!WriteFileOnce(inst + names[i] + ".ini", copy ? with_copy[i] : plain[i])) return false;
  }
  SyncDisk(at.inst());
  return true;
}

// Runs `argv` to its end with its output thrown away; its exit status, or -1.
int RunChild(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// This process's peak resident memory in KiB (VmHWM: unlike ru_maxrss, it starts afresh at exec,
// so the parent's memory before the exec does not count).
long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// ---- reporting ----

std::string Thousands(long n) {
  const std::string digits = std::to_string(n);
  std::string s;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

// A case that was not run keeps Best's starting value.
bool NotRun(double ms) { return ms >= 1e299; }

std::string MsText(double ms) {
  if (NotRun(ms)) return "not run";
  char b[32];
  if (ms < 10)
    std::snprintf(b, sizeof b, "%.1f ms", ms);
  else
    std::snprintf(b, sizeof b, "%s ms", Thousands(std::lround(ms)).c_str());
  return b;
}

std::string Ratio(double a, double b) {
  if (NotRun(a) || NotRun(b)) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f×", a / b);
  return buf;
}

std::string FileSystemOf(const fs::path& p) {
  struct statfs st {};
  if (statfs(p.c_str(), &st) != 0) return "?";
  switch (st.f_type) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x794C7630: return "overlayfs";
    default: {
      char b[32];
      std::snprintf(b, sizeof b, "0x%lx", static_cast<unsigned long>(st.f_type));
      return b;
    }
  }
}

// ---- the Linux cases ----

struct SizeResult {
  int users = 0;
  std::size_t file_bytes = 0;
  Best floor, floor_copy, convert, convert_copy, dry, dry_copy;
};

SizeResult MeasureSize(const Options& o, int users) {
  SizeResult r;
  r.users = users;
  const std::string settings = SettingsFile(users);
  r.file_bytes = settings.size();
  std::vector<std::string> names, plain, with_copy;
  for (int i = 0; i < users; ++i) {
    names.push_back(UserId(i));
    plain.push_back(UserSection(i));
    with_copy.push_back(UserSectionWithCopy(i));
  }
  Installation at{o.dir / "linux"};
  auto converts = [&](bool copy, bool dry) {
    return [&at, copy, dry] {
      return ConvertFolder(at.inst(), at.drive(), copy, dry) ==
             (dry ? RunOutcome::DryRun : RunOutcome::Converted);
    };
  };
  for (int run = 0; run < o.runs; ++run) {
    std::fprintf(stderr, "  %d users, run %d of %d\n", users, run + 1, o.runs);
    at.Reset(settings);
    r.floor.Add(Time([&] { return Floor(at, names, plain, with_copy, false); }));
    at.Reset(settings);
    r.convert.Add(Time(converts(false, false)));
    if (o.Runs("copy")) {
      at.Reset(settings);
      r.floor_copy.Add(Time([&] { return Floor(at, names, plain, with_copy, true); }));
      at.Reset(settings);
      r.convert_copy.Add(Time(converts(true, false)));
    }
    at.Reset(settings);
    r.dry.Add(Time(converts(false, true)));
    r.dry_copy.Add(Time(converts(true, true)));
  }
  fs::remove_all(at.root);
  return r;
}

struct ParseResult {
  int users;
  std::size_t bytes;
  double best_ms;
};

ParseResult MeasureParse(const Options& o, int users) {
  const std::string settings = SettingsFile(users);
  Best best;
  for (int run = 0; run < std::max(o.runs, 5); ++run) {
    std::string copy = settings;
    std::optional<Profile> parsed;
    best.Add(Time([&] {
      parsed.emplace(Profile::Parse(std::move(copy), CodePage::Japanese()));
      return true;
    }));
    parsed.reset();  // freed outside the timing
  }
  return {users, settings.size(), best.wall};
}

struct MemoryResult {
  int users;
  std::size_t bytes;
  long peak_kib;
};

MemoryResult MeasureMemory(const Options& o, int users) {
  Installation at{o.dir / "memory"};
  const std::string settings = SettingsFile(users);
  at.Reset(settings);
  const fs::path report = o.dir / "peak.txt";
  const int status =
      RunChild({SelfPath(), "--convert-once", at.inst().string(), at.drive().string(), report.string()});
  long peak_kib = 0;
  std::ifstream(report) >> peak_kib;
  if (status != 0) std::fprintf(stderr, "q4t-bench: the conversion for the memory figure failed\n");
  fs::remove_all(at.root);
  return {users, settings.size(), peak_kib};
}

// ---- the Windows cases, under Wine ----

struct WindowsResult {
  int users = 0;
  Best start, floor, floor_flush, floor_after, convert;
  double floor_inner = 1e300, flush_inner = 1e300, after_inner = 1e300;
};

std::string WindowsPath(const fs::path& p) {
  std::string s = "Z:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Runs a Windows program under Wine; the floor program's own figure (its writing alone) is
// read from its output.
Sample RunWine(const Options& o, std::vector<std::string> args, double* inner = nullptr) {
  std::vector<std::string> argv{o.wine_run, "64"};
  argv.insert(argv.end(), args.begin(), args.end());
  const fs::path out = o.dir / "wine-out.txt";
  return Time(
      [&] {
        pid_t pid = fork();
        if (pid == 0) {
          int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          ::dup2(fd, 1);
          int null = ::open("/dev/null", O_WRONLY);
          ::dup2(null, 2);
          std::vector<char*> a;
          for (std::string& s : argv) a.push_back(s.data());
          a.push_back(nullptr);
          ::execv(a[0], a.data());
          _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (inner) {
          std::ifstream in(out);
          double v = 1e300;
          in >> v;
          *inner = std::min(*inner, v);
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      },
      true);
}

WindowsResult MeasureWindows(const Options& o, int users) {
  WindowsResult r;
  r.users = users;
  const std::string floor_exe = (o.windows_build / "bench" / "q4t-win-floor.exe").string();
  const std::string convert_exe = (o.windows_build / "cli" / "q4t-convert.exe").string();
  const std::string settings = SettingsFile(users);
  Installation at{o.dir / "windows"};
  const std::string folder = WindowsPath(at.inst());
  const std::string n = std::to_string(users);
  // Wine's prefix made and its server kept up by an idle program while the runs are timed.
  int hold[2];
  // Close-on-exec, or Wine's server, started by a run below, keeps the write end and the holder never ends.
  if (::pipe2(hold, O_CLOEXEC) != 0) std::exit(1);
  pid_t holder = fork();
  if (holder == 0) {
    ::dup2(hold[0], 0);
    ::close(hold[1]);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(o.wine_run.c_str(), o.wine_run.c_str(), "64", floor_exe.c_str(), "-", "0", "hold", nullptr);
    _exit(127);
  }
  ::close(hold[0]);
  RunWine(o, {floor_exe, folder, "0", "none"});
  for (int run = 0; run < o.runs; ++run) {
    std::fprintf(stderr, "  Windows, %d users, run %d of %d\n", users, run + 1, o.runs);
    at.Reset(settings);
    r.start.Add(RunWine(o, {floor_exe, folder, "0", "none"}));
    r.floor.Add(RunWine(o, {floor_exe, folder, n, "none"}, &r.floor_inner));
    at.Reset(settings);
    r.floor_flush.Add(RunWine(o, {floor_exe, folder, n, "flush"}, &r.flush_inner));
    at.Reset(settings);
    r.floor_after.Add(RunWine(o, {floor_exe, folder, n, "after", "4"}, &r.after_inner));
    at.Reset(settings);
    r.convert.Add(RunWine(o, {convert_exe, "--yes", folder}));
  }
  ::close(hold[1]);
  waitpid(holder, nullptr, 0);
  fs::remove_all(at.root);
  return r;
}

// ---- the report ----

void PrintLinux(const std::vector<SizeResult>& sizes) {
  std::printf("### Linux: conversion against the floor (best of the runs, wall time)\n\n");
  std::printf("| users | floor | conversion | ratio | floor + copy | conversion --copy-data | ratio |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | **%s** | %s | %s | **%s** |\n", Thousands(r.users).c_str(),
                MsText(r.floor.wall).c_str(), MsText(r.convert.wall).c_str(),
                Ratio(r.convert.wall, r.floor.wall).c_str(), MsText(r.floor_copy.wall).c_str(),
                MsText(r.convert_copy.wall).c_str(), Ratio(r.convert_copy.wall, r.floor_copy.wall).c_str());
  std::printf("\nThe slowest run of each, for the noise: ");
  for (const SizeResult& r : sizes)
    std::printf("%s users: floor %s, conversion %s; ", Thousands(r.users).c_str(),
                MsText(r.floor.worst_wall).c_str(), MsText(r.convert.worst_wall).c_str());
  std::printf("\n\n### Linux: CPU time (best of the runs; user + system)\n\n");
  std::printf("| users | floor user | floor system | conversion user | conversion system |\n");
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | %s | %s |\n", Thousands(r.users).c_str(), MsText(r.floor.user).c_str(),
                MsText(r.floor.sys).c_str(), MsText(r.convert.user).c_str(), MsText(r.convert.sys).c_str());
  std::printf("\n### Dry run\n\n");
  std::printf("| users | dry run | ÷ conversion | dry run --copy-data | ÷ conversion --copy-data |\n");
  std::printf("|---:|---:|---:|---:|---:|\n");
  for (const SizeResult& r : sizes)
    std::printf("| %s | %s | %s | %s | %s |\n", Thousands(r.users).c_str(), MsText(r.dry.wall).c_str(),
                Ratio(r.dry.wall, r.convert.wall).c_str(), MsText(r.dry_copy.wall).c_str(),
                Ratio(r.dry_copy.wall, r.convert_copy.wall).c_str());
  if (sizes.size() >= 2) {
    std::printf("\n### Growth\n\n");
    for (std::size_t i = 1; i < sizes.size(); ++i)
      std::printf("- %s → %s users: conversion %s, floor %s\n", Thousands(sizes[i - 1].users).c_str(),
                  Thousands(sizes[i].users).c_str(),
                  Ratio(sizes[i].convert.wall, sizes[i - 1].convert.wall).c_str(),
                  Ratio(sizes[i].floor.wall, sizes[i - 1].floor.wall).c_str());
  }
}

void PrintParse(const std::vector<ParseResult>& parses) {
  std::printf("\n### Parsing the settings file (in memory, best of at least 5)\n\n");
  std::printf("| users | settings file | parse | throughput |\n|---:|---:|---:|---:|\n");
  for (const ParseResult& p : parses)
    std::printf("| %s | %.1f MiB | %s | %.0f MB/s |\n", Thousands(p.users).c_str(), p.bytes / 1048576.0,
                MsText(p.best_ms).c_str(), p.bytes / 1e3 / p.best_ms);
}

void PrintMemory(const std::vector<MemoryResult>& memory) {
  std::printf("\n### Peak memory of a conversion (a process of its own)\n\n");
  std::printf("| users | settings file | peak resident | ratio |\n|---:|---:|---:|---:|\n");
  for (const MemoryResult& m : memory)
    std::printf("| %s | %.1f MiB | %.1f MiB | %.2f× |\n", Thousands(m.users).c_str(), m.bytes / 1048576.0,
                m.peak_kib / 1024.0, m.peak_kib * 1024.0 / static_cast<double>(m.bytes));
}

void PrintWindows(const std::vector<WindowsResult>& windows) {
  std::printf("\n### Windows build under Wine (64-bit), whole processes less Wine's start\n\n");
  std::printf(
      "| users | Wine start | floor | floor, flush each | floor, flush after (4 threads) | conversion | ÷ "
      "flush "
      "each | ÷ no flush |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const WindowsResult& w : windows) {
    const double s = w.start.wall;
    std::printf("| %s | %s | %s | %s | %s | %s | **%s** | %s |\n", Thousands(w.users).c_str(),
                MsText(s).c_str(), MsText(w.floor.wall - s).c_str(), MsText(w.floor_flush.wall - s).c_str(),
                MsText(w.floor_after.wall - s).c_str(), MsText(w.convert.wall - s).c_str(),
                Ratio(w.convert.wall - s, w.floor_flush.wall - s).c_str(),
                Ratio(w.convert.wall - s, w.floor.wall - s).c_str());
  }
  std::printf("\nThe floor program's own timing of its writing (start-up excluded): ");
  for (const WindowsResult& w : windows)
    std::printf("%s users: %s, flush each %s, flush after %s; ", Thousands(w.users).c_str(),
                MsText(w.floor_inner).c_str(), MsText(w.flush_inner).c_str(), MsText(w.after_inner).c_str());
  std::printf("\n");
}

// q4t-bench --convert-once FOLDER DATA_DIR PEAK_FILE: one conversion; its peak memory (KiB)
// is written to PEAK_FILE.
int ConvertOnce(char** argv) {
  const bool converted = ConvertFolder(argv[2], argv[3], false, false) == RunOutcome::Converted;
  std::ofstream(argv[4]) << PeakResidentKib();
  return converted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--convert-once") == 0) return ConvertOnce(argv);
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "q4t-bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--users")
      o.users = ParseList(next());
    else if (a == "--wine-users")
      o.wine_users = ParseList(next());
    else if (a == "--runs")
      o.runs = std::max(1, std::atoi(next()));
    else if (a == "--dir")
      o.dir = next();
    else if (a == "--cases")
      o.cases = next();
    else if (a == "--wine-run")
      o.wine_run = fs::absolute(next()).string();
    else if (a == "--windows-build")
      o.windows_build = fs::absolute(next());
    else {
      std::fprintf(stderr,
                   "usage: q4t-bench [--users N,N,...] [--runs N] [--dir DIR] [--cases "
                   "linux,copy,parse,memory,windows] "
                   "[--wine-run tools/wine-run --windows-build build/win64 [--wine-users N,...]]\n");
      return 2;
    }
  }
  fs::create_directories(o.dir);
  utsname u{};
  uname(&u);
  std::printf("## One run of q4t-bench\n\n");
  std::printf("%s %s, %ld cores, %s under %s; best of %d runs for each figure.\n\n", u.sysname, u.release,
              sysconf(_SC_NPROCESSORS_ONLN), FileSystemOf(o.dir).c_str(), o.dir.c_str(), o.runs);
  std::fflush(stdout);

  if (o.Runs("linux")) {
    std::vector<SizeResult> sizes;
    for (int n : o.users) sizes.push_back(MeasureSize(o, n));
    PrintLinux(sizes);
  }
  if (o.Runs("parse")) {
    std::vector<ParseResult> parses;
    for (int n : o.users) parses.push_back(MeasureParse(o, n));
    PrintParse(parses);
  }
  if (o.Runs("memory")) {
    std::vector<MemoryResult> memory;
    for (int n : o.users) memory.push_back(MeasureMemory(o, n));
    PrintMemory(memory);
  }
  if (o.Runs("windows") && !o.wine_run.empty()) {
    std::vector<WindowsResult> windows;
    for (int n : o.wine_users) windows.push_back(MeasureWindows(o, n));
    PrintWindows(windows);
  }
  fs::remove_all(o.dir);
  return 0;
}
