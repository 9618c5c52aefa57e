// A run stopped at every one of its changes to the disk in turn: at each stop the settings
// path holds the complete former file or the complete fresh one, a backup (if any) is the
// former file byte for byte, and running the tool again finishes the conversion.
#include "tests/support/run_fixture.h"

#include "tests/support/stopped_run.h"

namespace q4t::testing {
namespace {

constexpr char kFormer[] = "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n";

class InterruptedSwitchTest : public RunFixture {
 protected:
  // Runs the conversion and stops it just before its `stop_at`-th change to the disk. Returns
  // false when the run finished before reaching it.
  bool RunAndStopAt(int stop_at) {
    return RunStoppedAt(
        stop_at, [this] { return RealFs(); },
        [this](FileSystem& fs) {
          ScriptedFrontEnd ui({"u001", "u002"});
          Run(ui, fs);
        });
  }
};

TEST_F(InterruptedSwitchTest, EveryStopKeepsTheFilesWholeAndARerunFinishes) {
  int stops = 0;
  for (int stop_at = 1; stop_at < 50; ++stop_at) {
    SCOPED_TRACE("stopped before change " + std::to_string(stop_at));
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    dir.Write("KumoTaba.ini", kFormer);
    if (!RunAndStopAt(stop_at)) break;
    ++stops;

    std::string now = dir.Read("KumoTaba.ini");
    EXPECT_TRUE(now == kFormer || now == kFresh) << now;
    if (dir.Has("KumoTaba.ini.old")) {
      EXPECT_EQ(dir.Read("KumoTaba.ini.old"), kFormer);
    }

    if (Probe().state == SettingsState::Ready) {
      RunReport again = RunAll();
      EXPECT_EQ(again.outcome, RunOutcome::Converted);
    }
    EXPECT_EQ(dir.Read("KumoTaba.ini"), kFresh);
    EXPECT_EQ(dir.Read("KumoTaba.ini.old"), kFormer);
    EXPECT_EQ(dir.Read("u001.ini"), "[u001]\r\nA=1\r\n");
    EXPECT_EQ(dir.Read("u002.ini"), "[u002]\r\nA=2\r\n");
    EXPECT_EQ(dir.Snapshot().size(), 4u);  // no temporary file left
  }
  // Two users, the fresh file, the barriers, the link and the rename: every one was a stop.
  EXPECT_GE(stops, 6);
}

}  // namespace
}  // namespace q4t::testing
