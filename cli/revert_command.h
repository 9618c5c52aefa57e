// q4t-convert --revert: back to single-user mode, with the conversion's confirmation, plan,
// JSON object, progress line and exit codes.
#pragma once

#include <string>

#include "cli/command_host.h"
#include "cli/command_outcomes.h"
#include "cli/options.h"
#include "cli/reporter.h"
#include "conversion/outcomes.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t::cli {

struct RevertCommandResult {
  RevertReport report;
  Ending ending{};  // the JSON outcome and the exit code: the revert's, or the command line's own
};

// Runs the revert on KumoTaba.ini in the current folder (`folder`, for messages).
RevertCommandResult RunRevertCommand(const Options& options, CommandHost& host, FileSystem& fs,
                                     const CodePage& code_page, Reporter& reporter,
                                     const std::string& folder);

}  // namespace q4t::cli
