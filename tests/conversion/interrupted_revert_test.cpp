// A revert stopped at every one of its changes to the disk in turn: at each stop KumoTaba.ini
// is the complete marker file or the complete single-user file, the pre-conversion file exists
// under one of its names, and running the revert again finishes it, per-user files set aside
// included.
#include <map>

#include "conversion/revert_run.h"
#include "tests/support/run_fixture.h"

#include "tests/support/stopped_run.h"

namespace q4t::testing {
namespace {

constexpr char kFormer[] = "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n";
constexpr char kReverted[] = "[u001]\r\nA=changed\r\n[u002]\r\nA=2\r\n[u003]\r\nA=3\r\n";

class InterruptedRevertTest : public RunFixture {
 protected:
  RevertReport Revert(FileSystem& fs) {
    ScriptedFrontEnd ui({});
    return RunRevert(fs, ProbeSettings(fs, SettingsPath(), code_page), code_page, ui);
  }
  // Reverts and stops just before the `stop_at`-th change to the disk. Returns false when the
  // revert finished before reaching it.
  bool RevertAndStopAt(int stop_at) {
    return RunStoppedAt(
        stop_at, [this] { return RealFs(); }, [this](FileSystem& fs) { Revert(fs); });
  }
};

TEST_F(InterruptedRevertTest, EveryStopKeepsTheFilesWholeAndARerunFinishes) {
  int stops = 0;
  for (int stop_at = 1; stop_at < 50; ++stop_at) {
    SCOPED_TRACE("stopped before change " + std::to_string(stop_at));
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    dir.Write("KumoTaba.ini", kFormer);
    ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
    dir.Write("u001.ini", "[u001]\r\nA=changed\r\n");
    dir.Write("u003.ini", "[u003]\r\nA=3\r\n");
    const auto users = dir.Snapshot();
    if (!RevertAndStopAt(stop_at)) break;
    ++stops;

    std::string now = dir.Read("KumoTaba.ini");
    EXPECT_TRUE(now == kFresh || now == kReverted) << now;
    bool former_kept = false;
    for (const char* name : {"KumoTaba.ini.old", "KumoTaba.ini.old.1"}) {
      if (!dir.Has(name)) continue;
      EXPECT_EQ(dir.Read(name), kFormer) << name;
      former_kept = true;
    }
    EXPECT_TRUE(former_kept);

    auto fs = RealFs();
    RevertReport again = Revert(*fs);
    if (now == kFresh) {
      EXPECT_EQ(again.outcome, RevertOutcome::Reverted);
    } else {
      EXPECT_TRUE(again.outcome == RevertOutcome::Finished || again.outcome == RevertOutcome::NotMultiUser)
          << static_cast<int>(again.outcome);
    }
    auto after = dir.Snapshot();
    EXPECT_EQ(after["KumoTaba.ini"], kReverted);
    EXPECT_EQ(after["KumoTaba.ini.old.1"], kFormer);
    after.erase("KumoTaba.ini");
    after.erase("KumoTaba.ini.old.1");
    // Every per-user file taken back is set aside once, whether the stop came before, among or
    // after those renames: no temporary file left, no second copy, nothing deleted.
    std::map<std::string, std::string> expected;
    for (const char* id : {"u001", "u002", "u003"})
      expected[std::string(id) + ".ini.reverted"] = users.at(std::string(id) + ".ini");
    EXPECT_EQ(after, expected);
  }
  // The single-user file, the copy, the barrier, the switch and its barrier, the three files
  // set aside and their barrier, the rename of the backup and its barrier: every one was a stop.
  EXPECT_GE(stops, 11);
}

}  // namespace
}  // namespace q4t::testing
