// A settings folder on disk and the conversion run over it, for the conversion tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scripted_front_end.h"
#include "tests/support/temp_folder.h"

namespace q4t::testing {

inline constexpr char kFresh[] = "[Default]\r\nMU=1\r\n";

class RunFixture : public ::testing::Test {
 protected:
  std::string SettingsPath() const { return dir.Path("KumoTaba.ini"); }
  std::unique_ptr<FileSystem> RealFs() const { return OpenSystemFileSystem({932, {}}); }

  ProbeResult Probe() {
    auto fs = RealFs();
    return ProbeSettings(*fs, SettingsPath(), code_page);
  }
  // Probes afresh and runs with the users in file order (or `users`), through `fs`.
  RunReport Run(ScriptedFrontEnd& ui, FileSystem& fs) {
    ProbeResult probe = Probe();
    return RunConversion(fs, probe, code_page, ui);
  }
  RunReport Run(ScriptedFrontEnd& ui) {
    auto fs = RealFs();
    return Run(ui, *fs);
  }
  // Probes, and makes the plan of a run with the list the probe found.
  RunReport DryRun(bool copy_data) {
    ScriptedFrontEnd ui(Probe().users, copy_data);
    auto fs = RealFs();
    ProbeResult probe = Probe();
    RunReport plan = RunConversion(*fs, probe, code_page, ui, ConversionOptions{{.dry_run = true}});
    // A dry run never asks; it says why a run would stop as the run says it.
    for (const Message& m : ui.shown) EXPECT_EQ(m.buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.shown.empty(), plan.outcome == RunOutcome::DryRun);
    return plan;
  }
  // Probes, and runs with the list the probe found.
  RunReport RunAll(bool copy_data = false) {
    ScriptedFrontEnd ui(Probe().users, copy_data);
    last_ids = {};
    RunReport r = Run(ui);
    last_ids = ui.Ids();
    last_text = ui.shown.empty() ? "" : ui.Last().text;
    return r;
  }

  TempFolder dir;
  CodePage code_page = CodePage::Japanese();
  std::vector<MessageId> last_ids;
  std::string last_text;
};

}  // namespace q4t::testing
