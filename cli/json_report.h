// The outcome of a run, or of a revert, as one JSON object (--json).
#pragma once

#include <string>

#include "conversion/outcomes.h"
#include "conversion/settings_probe.h"

namespace q4t::cli {

// `report` is null when the probe found nothing to convert. `no_terminal`: the run stopped at
// the confirmation, since there was no terminal to ask on and no --yes; the object says so.
std::string JsonReport(const ProbeResult& probe, const RunReport* report, int exit_code, unsigned code_page,
                       bool no_terminal = false);
// A usage error found after the options were read (a code page or folder that cannot be
// used): the object names it and carries `message`, the text shown on standard error.
std::string UsageErrorJson(const std::string& message, int exit_code);
// The outcome of q4t-convert --revert.
std::string RevertJsonReport(const RevertReport& report, int exit_code, unsigned code_page,
                             bool no_terminal = false);

}  // namespace q4t::cli
