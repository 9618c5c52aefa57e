// The whole conversion: checks before anything is touched, every user, then the switch to the
// fresh settings file with the former one kept as the backup.
#pragma once

#include "conversion/outcomes.h"
#include "conversion/ports.h"
#include "conversion/run_steps.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t {

struct ConversionOptions : RunOptions {
  // The code page was chosen by the user (q4t-convert --codepage), not taken as Windows takes
  // it: a file that looks like UTF-8 is then read as asked, without a word.
  bool code_page_asked = false;
};

// Runs the conversion for a probe in state Ready: asks `ui` for confirmation, converts every
// listed user in list order, and switches. A run in which no user would get a settings file is
// refused before anything is written. Every box the run shows goes through `ui`: the
// confirmation, and the box of the outcome (OutcomeMessage) for every outcome but DryRun and
// Cancelled.
RunReport RunConversion(FileSystem& fs, const ProbeResult& probe, const CodePage& code_page, FrontEnd& ui,
                        const ConversionOptions& options = {});

}  // namespace q4t
