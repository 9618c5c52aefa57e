// Checks of the folder that the command line makes beside the run's own, in both directions:
// why a settings file that is there cannot be read, whether the folder takes new files (for
// the dry run, whose plan a real run could not carry out otherwise), and where a data file on
// an unmapped Windows drive needs --map.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_host.h"
#include "cli/reporter.h"
#include "conversion/outcomes.h"
#include "platform/files.h"

namespace q4t::cli {

// The system's text for a KumoTaba.ini that exists (a file or a folder of that name) but
// cannot be opened for reading; nullopt when there is no such file.
std::optional<std::string> WhySettingsUnreadable(FileSystem& fs);

// After a dry run: false, with the message told, when no file can be created in the folder.
bool FolderTakesNewFiles(CommandHost& host, Reporter& reporter, const std::string& folder);

// Lines for the data copies a conversion found: a user's own file already, and a source on a
// drive or share that no --map follows (POSIX only).
void TellAboutDataFiles(Reporter& reporter, const RunReport& report, unsigned code_page,
                        const std::vector<std::pair<std::string, std::string>>& maps);

}  // namespace q4t::cli
