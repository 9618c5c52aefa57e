// A whole conversion (three users: one with a data copy, one with a Japanese ID, one unsafe ID)
// with a failure at every call through the file-system seam in turn, once for every kind of
// failure, and with the process ended at every call in turn. After each: the settings path
// holds the former file or the fresh one; a backup, if present, is the former file byte for
// byte; every per-user file reads back its user's values; a failed run's report names the
// failed path; and a rerun without faults ends in exactly the state of a run never disturbed.
//
// The program is its own child: `every_call_test --stop-at K FOLDER` runs the conversion in
// FOLDER and ends the process just before call K (fork is not needed to reach it, so Windows
// runs the same test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "conversion/conversion_run.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "tests/support/call_faults.h"
#include "tests/support/scripted_front_end.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace q4t::testing {
namespace {

const std::string kYamada = "\x8e\x52\x93\x63";  // 山田
constexpr int kStopped = 99, kFinished = 100;

// The settings file of the installation, for the folder `root` (a path the core takes).
struct Installation {
  std::string root;
  std::string Path(const std::string& name) const { return root + "/" + name; }
  std::string SettingsPath() const { return Path("KumoTaba.ini"); }
  std::string Shared() const { return Path("data/shared.kvt"); }
  std::string Former() const {
    return "[u001]\r\nName=Suzuki\r\nFilePath=" + Shared() + "\r\n[" + kYamada +
           "]\r\nTheme=\"  dark  \"\r\nFilePath=" + Path("data/" + kYamada + ".kvt") + "\r\n[CON]\r\nA=1\r\n";
  }
};

struct Outcome {
  SettingsState state;
  std::optional<RunReport> report;  // for state Ready
};

// What a front end does: probe, then run with the list the probe found and copies asked for.
Outcome Convert(FileSystem& fs, const Installation& at) {
  const CodePage code_page = CodePage::Japanese();
  ProbeResult probe = ProbeSettings(fs, at.SettingsPath(), code_page);
  if (probe.state != SettingsState::Ready) return {probe.state, std::nullopt};
  ScriptedFrontEnd ui(probe.users, /*copy_data=*/true);
  return {probe.state, RunConversion(fs, probe, code_page, ui)};
}

// The child: converts and ends the process on the spot just before call `stop_at`.
int StopChild(int stop_at, const std::string& root) {
  auto real = OpenSystemFileSystem({932, {}});
  CallFaults fs(*real);
  fs.before_call = [stop_at](int n) {
    if (n != stop_at) return;
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), kStopped);
#else
    _exit(kStopped);
#endif
  };
  Convert(fs, Installation{root});
  return kFinished;
}

// Runs the child for `stop_at` and says whether it was stopped (false: it finished first).
bool RunStopped(int stop_at, const std::string& root) {
#ifdef _WIN32
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --stop-at " + std::to_wstring(stop_at) + L" \"" +
                         std::filesystem::path(root).wstring() + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
    return false;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_TRUE(code == kStopped || code == kFinished) << code;
  return code == kStopped;
#else
  const pid_t child = fork();
  if (child == 0) _exit(StopChild(stop_at, root));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == kStopped;
#endif
}

class EveryCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    reference_calls_ = Clean();
    reference_ = dir.Snapshot();
  }

  // The installation as it was before any run.
  void Reset() {
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root() / "data");
    dir.Write("KumoTaba.ini", at.Former());
    dir.Write("data/shared.kvt", "SHARED DATA");
  }

  // An undisturbed run; returns how many calls it made.
  int Clean() {
    CallFaults fs(*real_);
    Outcome out = Convert(fs, at);
    EXPECT_EQ(out.report ? out.report->outcome : RunOutcome::EmptyList, RunOutcome::Converted);
    return static_cast<int>(fs.calls.size());
  }

  std::string ReadBack(const std::string& path) {
    auto bytes = real_->ReadFile(path);
    return bytes ? *bytes : std::string();
  }

  // The invariants that hold whatever happened to the run.
  void ExpectNothingLost() {
    const std::string former = at.Former();
    const std::string now = dir.Read("KumoTaba.ini");
    EXPECT_TRUE(now == former || now == "[Default]\r\nMU=1\r\n") << now;
    if (dir.Has("KumoTaba.ini.old")) {
      EXPECT_EQ(dir.Read("KumoTaba.ini.old"), former);
    }
    EXPECT_EQ(dir.Read("data/shared.kvt"), "SHARED DATA");
    const Profile settings = Profile::Parse(former, code_page);
    for (const std::string& user : {std::string("u001"), kYamada}) {
      const std::string path = at.Path(user + ".ini");
      auto there = real_->Exists(path);
      if (!there.ok() || !*there) continue;
      const Profile mine = Profile::Parse(ReadBack(path), code_page);
      EXPECT_EQ(mine.SectionNames(), std::vector<std::string>{user});
      for (const auto& [key, value] : settings.Entries(user)) {
        const std::string got = mine.GetString(user, key, "(missing)");
        if (key != "FilePath" || got == value) {
          EXPECT_EQ(got, value) << user << " " << key;
          continue;
        }
        // Pointed at a copy: the copy is the shared file's content.
        EXPECT_EQ(got, at.Path("data/" + user + ".kvt"));
        EXPECT_EQ(ReadBack(got), "SHARED DATA");
      }
    }
  }

  // A run that failed says where: the failed path is in its errors or its copy problems, or the
  // probe found no settings file to work on.
  void ExpectTheFailureNamed(const Outcome& out, const CallFaults& fs) {
    ASSERT_TRUE(fs.injected.has_value());
    if (!out.report) {
      EXPECT_EQ(out.state, SettingsState::NoSettingsFile);
      return;
    }
    const RunReport& r = *out.report;
    if (r.outcome != RunOutcome::Converted) {
      EXPECT_EQ(dir.Read("KumoTaba.ini"), at.Former()) << "a run that says it switched nothing did";
    }
    bool named = false;
    for (const Error& e : r.write_errors) named = named || e.path == fs.injected->path;
    for (const CopyProblem& p : r.copy_problems) named = named || p.target == fs.injected->path;
    if (r.outcome == RunOutcome::Converted && !named) return;  // a check whose failure changed nothing
    if (r.outcome == RunOutcome::BackupExists) {               // the system said the backup's name is taken
      EXPECT_EQ(fs.fault, Fault::Exists);
      return;
    }
    EXPECT_TRUE(named) << "outcome " << static_cast<int>(r.outcome);
  }

  // The state of an undisturbed run, less the data copy when the copy was what failed.
  std::map<std::string, std::string> Expected(const Outcome& out) {
    std::map<std::string, std::string> expected = reference_;
    if (!out.report || out.report->copy_problems.empty()) return expected;
    expected.erase("data/u001.kvt");
    std::string& user = expected["u001.ini"];
    const std::string copy = at.Path("data/u001.kvt");
    user.replace(user.find(copy), copy.size(), at.Shared());
    return expected;
  }

  void RerunAndCompare(const std::map<std::string, std::string>& expected) {
    auto fs = OpenSystemFileSystem({932, {}});
    Outcome again = Convert(*fs, at);
    if (again.report) {
      EXPECT_EQ(again.report->outcome, RunOutcome::Converted);
    }
    EXPECT_EQ(dir.Snapshot(), expected);
  }

  TempFolder dir;
  Installation at{dir.root().string()};
  CodePage code_page = CodePage::Japanese();
  std::unique_ptr<FileSystem> real_ = OpenSystemFileSystem({932, {}});
  int reference_calls_ = 0;
  std::map<std::string, std::string> reference_;
};

TEST_F(EveryCallTest, EveryCallFailsInTurnWithEveryKindOfFailure) {
  ASSERT_GT(reference_calls_, 10);
  std::cout << "calls through the file-system seam in one run: " << reference_calls_ << "\n";
  int runs = 0;
  for (Fault fault : {Fault::Io, Fault::NotFound, Fault::Denied, Fault::DiskFull, Fault::Exists}) {
    for (int k = 1; k <= reference_calls_; ++k) {
      Reset();
      CallFaults fs(*real_);
      fs.fail_at = k;
      fs.fault = fault;
      Outcome out = Convert(fs, at);
      ASSERT_EQ(static_cast<int>(fs.calls.size()) >= k, true);
      SCOPED_TRACE(std::string(FaultName(fault)) + " at call " + std::to_string(k) + " (" +
                   fs.calls[k - 1].operation + " " + fs.calls[k - 1].path + ")");
      ExpectNothingLost();
      ExpectTheFailureNamed(out, fs);
      RerunAndCompare(Expected(out));
      ++runs;
      if (::testing::Test::HasFailure()) return;  // one failing call is enough to read
    }
  }
  std::cout << "runs with a failed call: " << runs << "\n";
}

TEST_F(EveryCallTest, TheProcessEndsAtEveryCallInTurn) {
  int stops = 0;
  for (int k = 1; k <= reference_calls_ + 1; ++k) {
    SCOPED_TRACE("stopped before call " + std::to_string(k));
    Reset();
    const bool stopped = RunStopped(k, at.root);
    EXPECT_EQ(stopped, k <= reference_calls_);
    if (!stopped) break;
    ++stops;
    ExpectNothingLost();
    RerunAndCompare(reference_);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_EQ(stops, reference_calls_);
  std::cout << "runs ended at a call: " << stops << "\n";
}

}  // namespace
}  // namespace q4t::testing

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--stop-at") == 0)
    return q4t::testing::StopChild(std::atoi(argv[2]), argv[3]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
