// Finding the settings file and deciding whether a conversion is possible.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/outcomes.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/result.h"
#include "profile/profile.h"

namespace q4t {

struct ProbeResult {
  SettingsState state = SettingsState::NoSettingsFile;
  std::string settings_path;       // in the settings file's code page
  std::vector<std::string> users;  // section names in file order (state Ready only)
  std::optional<Profile> profile;  // parsed once; the run reads every value from here

  // The settings file as read (empty unless Ready), for the checks that it did not change.
  std::string_view Bytes() const { return profile ? profile->SourceBytes() : std::string_view(); }
};

// The settings path beside the executable: its drive and directory with "KumoTaba.ini".
Result<std::string> SettingsPathBeside(const std::string& executable_path, const CodePage& code_page);

// Existence, then marker, then sections, as the dialog needs them at start-up. Shows nothing.
ProbeResult ProbeSettings(FileSystem& fs, const std::string& settings_path, const CodePage& code_page);
// ProbeSettings on the path beside the executable (PathTooLong when it does not fit).
ProbeResult ProbeSettingsBeside(FileSystem& fs, const std::string& executable_path,
                                const CodePage& code_page);

}  // namespace q4t
