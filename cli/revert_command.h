// q4t-convert --revert: back to single-user mode, with the conversion's confirmation, plan,
// JSON object, progress line and exit codes.
#pragma once

#include "cli/command_host.h"
#include "cli/options.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t::cli {

// Runs the revert on KumoTaba.ini in the current folder; answers the exit code.
int RunRevertCommand(const Options& options, CommandHost& host, FileSystem& fs, const CodePage& code_page);

}  // namespace q4t::cli
