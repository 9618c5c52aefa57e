// Finding the settings file and deciding whether a conversion is possible.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/result.h"
#include "profile/profile.h"

namespace q4t {

inline constexpr char kSettingsName[] = "KumoTaba";
inline constexpr char kSettingsFileName[] = "KumoTaba.ini";
inline constexpr char kBackupSuffix[] = ".old";

enum class SettingsState {
  NoSettingsFile,
  AlreadyMultiUser,
  NoUsers,
  Ready,
  PathTooLong,  // the settings path beside the executable would not fit the platform's limit
};

struct ProbeResult {
  SettingsState state = SettingsState::NoSettingsFile;
  std::string settings_path;       // in the settings file's code page
  std::vector<std::string> users;  // section names in file order (state Ready only)
  std::optional<Profile> profile;  // parsed once; the run reads every value from here

  // The settings file as read (empty unless Ready), for the checks that it did not change.
  std::string_view Bytes() const { return profile ? profile->SourceBytes() : std::string_view(); }
};

// The settings path beside the executable: its drive and directory with "KumoTaba.ini".
Result<std::string> SettingsPathBeside(const std::string& executable_path, const CodePage& cp);

// Existence, then marker, then sections, as the dialog needs them at start-up. Shows nothing.
ProbeResult ProbeSettings(FileSystem& fs, const std::string& settings_path, const CodePage& cp);
// ProbeSettings on the path beside the executable (PathTooLong when it does not fit).
ProbeResult ProbeSettingsBeside(FileSystem& fs, const std::string& executable_path, const CodePage& cp);

// The text shown on the disabled convert button for every state but Ready (UTF-8).
const char* StatusText(SettingsState state);

}  // namespace q4t
