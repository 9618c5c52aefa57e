// How a conversion compares with the least any tool must do: writing the same per-user files
// once (open, write, close, one flush of the folder). Both run side by side on the same
// generated settings file, 1,000 to 100,000 users with 20 keys each.
//
//   q4t-bench                       the timings (Google Benchmark; --benchmark_* flags apply)
//   q4t-bench --peak-memory N       peak memory of one conversion of N users, against the file
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/settings_probe.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace q4t;

namespace {

constexpr int kKeys = 20;

std::string UserId(int i) { return "u" + std::to_string(100000 + i); }

std::string UserSection(int i) {
  std::string s = "[" + UserId(i) + "]\r\n";
  s += "FilePath=D:\\Data\\shared.kvt\r\n";
  for (int k = 1; k < kKeys; ++k) s += "Key" + std::to_string(k) + "=value " + std::to_string(i * k) + "\r\n";
  return s;
}

std::string SettingsFile(int users) {
  std::string s = "[Default]\r\nMU=0\r\nFilePath=D:\\Data\\shared.kvt\r\n";
  for (int k = 3; k <= kKeys; ++k) s += "Key" + std::to_string(k) + "=default\r\n";
  for (int i = 0; i < users; ++i) s += UserSection(i);
  return s;
}

void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class Folder {
 public:
  explicit Folder(const std::string& tag) : root_(fs::temp_directory_path() / ("q4t-bench-" + tag)) {
    Reset();
  }
  ~Folder() { fs::remove_all(root_); }
  void Reset() {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

class QuietFrontEnd : public FrontEnd {
 public:
  explicit QuietFrontEnd(const std::vector<std::string>& users) : users_(users) {}
  int UserCount() override { return static_cast<int>(users_.size()); }
  std::string UserAt(int i) override { return users_[static_cast<std::size_t>(i)]; }
  bool CopyDataChecked() override { return false; }
  Answer Show(const Message&) override { return Answer::Ok; }

 private:
  const std::vector<std::string>& users_;
};

RunOutcome ConvertFolder(const fs::path& root) {
  auto files = OpenSystemFileSystem({932, {}});
  CodePage code_page = CodePage::Japanese();
  ProbeResult probe = ProbeSettings(*files, (root / kSettingsFileName).string(), code_page);
  QuietFrontEnd ui(probe.users);
  return RunConversion(*files, probe, code_page, ui).outcome;
}

void BM_Convert(benchmark::State& state) {
  int users = static_cast<int>(state.range(0));
  std::string settings = SettingsFile(users);
  Folder folder("convert");
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    WriteBytes(folder.root() / kSettingsFileName, settings);
    state.ResumeTiming();
    if (ConvertFolder(folder.root()) != RunOutcome::Converted) state.SkipWithError("conversion failed");
  }
  state.counters["users"] = users;
}

// The floors: the same per-user files, each opened, written and closed once, then one flush;
// with `atomic`, each is written under a temporary name and renamed into place, which is what
// replacing a file atomically costs at least.
void WriteFloor(benchmark::State& state, bool atomic) {
  int users = static_cast<int>(state.range(0));
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < users; ++i) files.emplace_back(UserId(i) + ".ini", UserSection(i));
  Folder folder(atomic ? "atomic" : "floor");
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    state.ResumeTiming();
    for (const auto& [name, bytes] : files) {
      std::string target = (folder.root() / name).string();
      std::string written = atomic ? target + ".tmp" : target;
      int fd = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("write failed");
      }
      close(fd);
      if (atomic && rename(written.c_str(), target.c_str()) != 0) state.SkipWithError("rename failed");
    }
    int dir = open(folder.root().c_str(), O_RDONLY | O_DIRECTORY);
    syncfs(dir);
    close(dir);
  }
  state.counters["users"] = users;
}

void BM_WriteFilesOnce(benchmark::State& state) { WriteFloor(state, false); }
void BM_WriteFilesAtomically(benchmark::State& state) { WriteFloor(state, true); }

BENCHMARK(BM_WriteFilesOnce)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_WriteFilesAtomically)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Convert)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Peak resident memory of a conversion in a child process of its own, so nothing of the
// generator counts.
int PeakMemory(int users) {
  Folder folder("memory");
  std::uintmax_t size = 0;
  {
    std::string settings = SettingsFile(users);
    WriteBytes(folder.root() / kSettingsFileName, settings);
    size = settings.size();
  }
  pid_t child = fork();
  if (child == 0) _exit(ConvertFolder(folder.root()) == RunOutcome::Converted ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  double file_mb = static_cast<double>(size) / (1 << 20);
  double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  std::printf("users %d: settings file %.1f MiB, peak memory %.1f MiB (%.2fx the file), %s\n", users, file_mb,
              peak_mb, peak_mb / file_mb,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "converted" : "FAILED");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return PeakMemory(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
