// Finding the settings file and deciding whether a conversion is possible.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
  // Parsed once, whenever the file was read (every state but NoSettingsFile and PathTooLong);
  // a run reads every value from here.
  std::optional<Profile> profile;

  // The settings file as read (empty when it was not), for the checks that it did not change.
  std::string_view Bytes() const { return profile ? profile->SourceBytes() : std::string_view(); }
};

// The mode: a settings file whose marker is a non-zero integer is in multi-user mode.
bool IsMultiUser(const Profile& settings);
// Whether `key` of `section` is the marker itself (its names are ASCII: ASCII case is the
// profile's whole rule for them). The marker is the mode, not a user's setting: going back
// leaves it as the backup has it, so the file written is in single-user mode whatever a
// per-user file Default.ini holds.
bool IsMarkerKey(std::string_view section, std::string_view key);

// The settings path beside the executable: its drive and directory with "KumoTaba.ini".
Result<std::string> SettingsPathBeside(const std::string& executable_path, const CodePage& code_page);

// Existence, then marker, then sections, as the dialog needs them at start-up and both runs
// take them. Shows nothing.
ProbeResult ProbeSettings(FileSystem& fs, const std::string& settings_path, const CodePage& code_page);
// ProbeSettings on the path beside the executable (PathTooLong when it does not fit).
ProbeResult ProbeSettingsBeside(FileSystem& fs, const std::string& executable_path,
                                const CodePage& code_page);

}  // namespace q4t
