// Another program writing to the settings file while the switch runs, the way the Windows
// profile functions do (open, read the whole file, write it back with one more section,
// truncate), from a thread that holds the file open across the rename. Whenever it writes, its
// change ends either in an unswitched settings file or in the per-user files, never only in the
// backup behind a success.
#include <future>
#include <thread>

#include "conversion/messages.h"
#include "profile/profile.h"
#include "tests/support/run_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace q4t::testing {
namespace {

constexpr char kFormer[] = "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n";

// A thread that opens `path` for reading and writing (on Windows admitting a rename of the file
// while it is open, as a program opening with FILE_SHARE_DELETE does), keeps it open, and on
// Rewrite() writes the file's bytes followed by `appended` back through the same handle.
class HeldOpenWriter {
 public:
  HeldOpenWriter(const std::string& path, std::string appended) : appended_(std::move(appended)) {
    std::promise<void> opened;
    auto ready = opened.get_future();
    thread_ = std::thread([this, path, opened = std::move(opened)]() mutable {
      Open(path);
      opened.set_value();
      go_.get_future().wait();
      if (open_) wrote_ = ReadAllAppendAndTruncate();
      done_.set_value();
    });
    ready.wait();
  }
  ~HeldOpenWriter() {
    if (!rewritten_) go_.set_value();
    thread_.join();
    Close();
  }

  // Lets the thread write, and waits until it has.
  void Rewrite() {
    rewritten_ = true;
    go_.set_value();
    done_.get_future().wait();
  }
  bool opened() const { return open_; }
  bool wrote() const { return wrote_; }

 private:
#ifdef _WIN32
  void Open(const std::string& path) {
    handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    open_ = handle_ != INVALID_HANDLE_VALUE;
  }
  bool ReadAllAppendAndTruncate() {
    std::string bytes(1 << 16, '\0');
    DWORD n = 0;
    SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) return false;
    bytes.resize(n);
    bytes += appended_;
    DWORD written = 0;
    SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && SetEndOfFile(handle_);
  }
  void Close() {
    if (open_) CloseHandle(handle_);
  }
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  void Open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    open_ = fd_ >= 0;
  }
  bool ReadAllAppendAndTruncate() {
    std::string bytes(1 << 16, '\0');
    const ssize_t n = ::pread(fd_, bytes.data(), bytes.size(), 0);
    if (n < 0) return false;
    bytes.resize(static_cast<std::size_t>(n));
    bytes += appended_;
    return ::pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
           ::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0;
  }
  void Close() {
    if (open_) ::close(fd_);
  }
  int fd_ = -1;
#endif
  std::string appended_;
  std::thread thread_;
  std::promise<void> go_, done_;
  bool open_ = false, wrote_ = false, rewritten_ = false;
};

class LateChangeTest : public RunFixture {
 protected:
  void Reset(const std::string& former = kFormer) {
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    dir.Write("KumoTaba.ini", former);
  }
  std::vector<std::string> UpdatedUsers(const RunReport& r) const {
    std::vector<std::string> ids;
    for (const WrittenUser& u : r.late_change.updated) ids.push_back(u.user_id);
    return ids;
  }
};

// Where the file system has no second names, the backup is a copy: a write to the settings file
// after the copy is not in the backup, and the run must see it in the settings file itself
// before the rename rather than switch it away.
class CopiedBackupFileSystem : public FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  Status LinkNoReplace(const std::string& existing, const std::string& link) override {
    return FaultyFileSystem::CopyNoReplace(existing, link);
  }
};

// The writer writes just before each change the run makes to the disk in turn, with the backup
// a second name of the settings file and with the backup a copy. Up to the rename the run sees
// it and switches nothing; after the rename, with a second name, its bytes are in the backup,
// and the run carries them into the per-user files and names the users.
TEST_F(LateChangeTest, AWriteAtAnyMomentEndsInTheSettingsFileOrInAPerUserFile) {
  const std::string late = "[late0001]\r\nA=late\r\n";
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "the backup a copy" : "the backup a second name");
    int after_rename = 0, before_rename = 0;
    for (int k = 1; k < 40; ++k) {
      Reset();
      ProbeResult probe = Probe();
      HeldOpenWriter writer(SettingsPath(), late);
      ASSERT_TRUE(writer.opened());
      FaultyFileSystem linking(RealFs());
      CopiedBackupFileSystem copying(RealFs());
      FaultyFileSystem& fs = copied ? copying : linking;
      bool renamed = false, wrote_after_rename = false, reached = false;
      std::string at;
      fs.before_change = [&](int n, const std::string& path) {
        if (n == k) {
          reached = true;
          // The hook of the rename itself runs after the last comparison, as a writer between
          // the two would: its bytes go with the file into the backup.
          wrote_after_rename = renamed || path == SettingsPath();
          at = path;
          // With a copy for backup, from the rename on the writer's file has no name any more:
          // that window is the one no program can close where there are no second names.
          if (!(copied && wrote_after_rename)) writer.Rewrite();
        }
        if (path == SettingsPath()) renamed = true;  // only the rename of the fresh file names it
        return true;
      };
      ScriptedFrontEnd ui({"u001", "u002"});
      RunReport r = RunConversion(fs, probe, code_page, ui);
      if (!reached || (copied && wrote_after_rename)) break;
      SCOPED_TRACE("written before change " + std::to_string(k) + " (" + at + ")");
      ASSERT_TRUE(writer.wrote());
      if (!wrote_after_rename) {
        ++before_rename;
        EXPECT_EQ(r.outcome, RunOutcome::SettingsChanged);
        EXPECT_EQ(ui.Last().id, MessageId::SettingsChanged);
        EXPECT_EQ(dir.Read("KumoTaba.ini"), kFormer + late);
        EXPECT_FALSE(dir.Has("late0001.ini"));
        continue;
      }
      ++after_rename;
#ifdef _WIN32
      // Windows may refuse the rename over a file another program holds open, just after it
      // wrote: nothing is switched, and the settings file keeps the change.
      if (r.outcome == RunOutcome::SwitchFailed) {
        EXPECT_EQ(dir.Read("KumoTaba.ini"), kFormer + late);
        EXPECT_FALSE(dir.Has("late0001.ini"));
        continue;
      }
#endif
      ASSERT_EQ(r.outcome, RunOutcome::Converted);
      EXPECT_EQ(dir.Read("KumoTaba.ini"), kFresh);
      EXPECT_EQ(dir.Read("KumoTaba.ini.old"), kFormer + late);
      EXPECT_EQ(dir.Read("late0001.ini"), late);
      EXPECT_TRUE(r.late_change.found);
      EXPECT_EQ(UpdatedUsers(r), std::vector<std::string>{"late0001"});
      EXPECT_EQ(ui.Last().id, MessageId::Done);
      EXPECT_EQ(ui.Last().icon, BoxIcon::Warning);
      EXPECT_NE(ui.Last().text.find("late0001"), std::string::npos) << ui.Last().text;
    }
    // Two users, the fresh file, the backup and the barrier before the last comparison; the
    // rename and its barrier after it.
    EXPECT_EQ(before_rename, 5);
    if (copied) continue;  // from the rename on, its writer has no name to write to
#ifdef _WIN32
    EXPECT_GE(after_rename, 1);  // a refused rename ends the run before its last barrier
#else
    EXPECT_EQ(after_rename, 2);
#endif
  }
}

// After the rename: a changed user is merged into its file, a new one converted, an unsafe ID
// skipped with the reason, a user whose section did not change left alone.
TEST_F(LateChangeTest, TheLateVersionIsCarriedAsARerunWould) {
  Reset("[u001]\r\nA=1\r\nB=1\r\n[u002]\r\nA=2\r\n");
  ProbeResult probe = Probe();
  FaultyFileSystem fs(RealFs());
  bool renamed = false, written = false;
  fs.before_change = [&](int, const std::string& path) {
    if (renamed && !written) {
      written = true;
      // The writer of KumoTaba's own kind: the file it holds is the backup now.
      dir.Write("KumoTaba.ini.old",
                "[u001]\r\nA=changed\r\nB=1\r\n[u002]\r\nA=2\r\n[new]\r\nC=3\r\n[CON]\r\nD=4\r\n");
    }
    if (path == SettingsPath()) renamed = true;
    return true;
  };
  ScriptedFrontEnd ui({"u001", "u002"});
  dir.Write("u002.ini", "[u002]\r\nA=2\r\nMine=kept\r\n");  // a file a rerun would merge into
  RunReport r = RunConversion(fs, probe, code_page, ui);
  ASSERT_EQ(r.outcome, RunOutcome::Converted);
  EXPECT_EQ(UpdatedUsers(r), (std::vector<std::string>{"u001", "new"}));
  ASSERT_EQ(r.late_change.skipped.size(), 1u);
  EXPECT_EQ(r.late_change.skipped.front().user_id, "CON");
  EXPECT_EQ(r.late_change.skipped.front().reason, SkipReason::DeviceName);
  EXPECT_EQ(dir.Read("u001.ini"), "[u001]\r\nA=changed\r\nB=1\r\n");
  EXPECT_EQ(dir.Read("new.ini"), "[new]\r\nC=3\r\n");
  EXPECT_EQ(dir.Read("u002.ini"), "[u002]\r\nA=2\r\nMine=kept\r\n");
  EXPECT_FALSE(dir.Has("CON.ini"));
  EXPECT_EQ(ui.Last().text, DoneMessage(r, code_page.id(), Language::Japanese).text);
}

// When the late version cannot be carried, the run says so, names the file, and is no success.
TEST_F(LateChangeTest, ALateChangeThatCannotBeCarriedIsReportedAsSuch) {
  Reset();
  ProbeResult probe = Probe();
  FaultyFileSystem fs(RealFs());
  bool renamed = false, written = false;
  fs.before_change = [&](int, const std::string& path) {
    if (renamed && !written) {
      written = true;
      dir.Write("KumoTaba.ini.old", std::string(kFormer) + "[late0001]\r\nA=late\r\n");
    }
    if (path == SettingsPath()) renamed = true;
    return path.find("late0001.ini") == std::string::npos;  // that file cannot be written
  };
  ScriptedFrontEnd ui({"u001", "u002"});
  RunReport r = RunConversion(fs, probe, code_page, ui);
  EXPECT_EQ(r.outcome, RunOutcome::LateChangeNotCarried);
  EXPECT_EQ(ui.Last().id, MessageId::LateChangeNotCarried);
  ASSERT_EQ(r.late_change.errors.size(), 1u);
  EXPECT_EQ(r.late_change.errors[0].path, dir.Path("late0001.ini"));
  EXPECT_EQ(ui.Last().text, LateChangeNotCarriedMessage(r, code_page.id(), Language::Japanese).text);
  EXPECT_EQ(dir.Read("KumoTaba.ini.old"), std::string(kFormer) + "[late0001]\r\nA=late\r\n");
}

}  // namespace
}  // namespace q4t::testing
