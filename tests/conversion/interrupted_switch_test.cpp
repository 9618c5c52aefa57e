// A run stopped at every one of its changes to the disk in turn: at each stop the settings
// path holds the complete former file or the complete fresh one, a backup (if any) is the
// former file byte for byte, and running the tool again finishes the conversion.
#include "conversion/run_fixture.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace q4t::testing {
namespace {

constexpr char kFormer[] = "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n";
constexpr int kFinishedWithoutStop = 100;

class InterruptedSwitchTest : public RunFixture {
 protected:
  // Runs the conversion and stops it just before its `stop_at`-th change to the disk. Returns
  // false when the run finished before reaching it.
  bool RunAndStopAt(int stop_at) {
#ifndef _WIN32
    // A real stop: the process dies on the spot, with no cleanup of any kind.
    pid_t child = fork();
    if (child == 0) {
      FaultyFileSystem fs(RealFs());
      fs.before_change = [&](int n, const std::string&) {
        if (n == stop_at) _exit(0);
        return true;
      };
      ScriptedFrontEnd ui({"u001", "u002"});
      Run(ui, fs);
      _exit(kFinishedWithoutStop);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == kFinishedWithoutStop);
#else
    // No fork here: from the stop on, every change fails, as if the process had died there.
    FaultyFileSystem fs(RealFs());
    bool reached = false;
    fs.before_change = [&](int n, const std::string&) {
      reached = reached || n >= stop_at;
      return !reached;
    };
    ScriptedFrontEnd ui({"u001", "u002"});
    Run(ui, fs);
    return reached;
#endif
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
