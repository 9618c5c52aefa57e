// q4t-convert without --revert: the conversion, with its confirmation on the terminal, plan,
// JSON object, progress line and exit codes.
#pragma once

#include <optional>
#include <string>

#include "cli/command_host.h"
#include "cli/command_outcomes.h"
#include "cli/options.h"
#include "cli/reporter.h"
#include "conversion/outcomes.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t::cli {

struct ConvertCommandResult {
  std::optional<ProbeResult> probe;  // once the settings file's state is known
  std::optional<RunReport> report;   // once the run was made
  Ending ending{};  // the JSON outcome and the exit code: the run's, or the command line's own
};

// Runs the conversion on KumoTaba.ini in the current folder (`folder`, for messages).
ConvertCommandResult RunConvertCommand(const Options& options, CommandHost& host, FileSystem& fs,
                                       const CodePage& code_page, Reporter& reporter,
                                       const std::string& folder);

}  // namespace q4t::cli
