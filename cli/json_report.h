// The outcome of a run, or of a revert, as one JSON object (--json).
#pragma once

#include <string>

#include "conversion/outcomes.h"
#include "conversion/settings_probe.h"

namespace q4t::cli {

// `report` is null when the probe found nothing to convert.
std::string JsonReport(const ProbeResult& probe, const RunReport* report, int exit_code, unsigned code_page);
// The outcome of q4t-convert --revert.
std::string RevertJsonReport(const RevertReport& report, int exit_code, unsigned code_page);

}  // namespace q4t::cli
