// Going back: a folder converted to multi-user mode returned to single-user mode, with every
// user's current settings taken from the per-user files into the former settings file. The
// former file itself is kept under a free name, so that a later conversion can run again.
#pragma once

#include "conversion/outcomes.h"
#include "conversion/ports.h"
#include "conversion/run_steps.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t {

// Reverts the folder of the probe's settings file, as the probe read it. Every box goes through
// `ui` (the confirmation, and RevertOutcomeMessage for every outcome but DryRun and Cancelled);
// the user list and the copy-data box of `ui` play no part. With `options.dry_run` the plan is
// made, refusals are shown, and nothing is touched or asked.
RevertReport RunRevert(FileSystem& fs, const ProbeResult& probe, const CodePage& code_page, FrontEnd& ui,
                       const RunOptions& options = {});

}  // namespace q4t
