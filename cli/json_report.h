// The outcome of q4t-convert as one JSON object (--json), on every path: usage errors and
// refusals included. Its fields are documented in the README's table, which the tests read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/language.h"
#include "conversion/outcomes.h"
#include "conversion/settings_probe.h"

namespace q4t::cli {

struct CommandReport {
  bool revert = false;                    // mode "revert", else "convert"
  Language language = Language::English;  // of the texts of the lists' "message"
  std::string outcome;                    // a stable name: the run's, the revert's or the command line's own
  int exit_code = 0;
  std::string folder;         // UTF-8: the full path once it is opened, else as given
  std::string settings_file;  // UTF-8, full once the folder is opened
  std::vector<std::string> messages;
  const ProbeResult* probe = nullptr;  // convert: once the settings were probed
  const RunReport* run = nullptr;      // convert: once the run was made
  const RevertReport* revert_report = nullptr;
};

// Hands the object to `write` in pieces, in order. `code_page` is that of the names inside the
// reports; paths in them that are relative to the folder are given in full.
void WriteJsonReport(const CommandReport& report, unsigned code_page,
                     const std::function<void(std::string_view)>& write);

// `name` inside `folder` (both UTF-8), unless `name` is a full path already.
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace q4t::cli
