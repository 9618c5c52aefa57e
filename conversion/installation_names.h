// The names of a KumoTaba installation: its files, the sections and keys the conversion reads
// and writes, and the names this tool gives the files it makes. Every other file takes them
// from here.
#pragma once

#include <string_view>

namespace q4t {

// The settings file, "KumoTaba.ini", beside the executable.
inline constexpr char kSettingsName[] = "KumoTaba";
inline constexpr char kSettingsExtension[] = "ini";
inline constexpr char kSettingsFileName[] = "KumoTaba.ini";
// The former settings file is kept under its own path with this appended: "KumoTaba.ini.old".
inline constexpr char kBackupSuffix[] = ".old";
inline constexpr char kBackupFileName[] = "KumoTaba.ini.old";
// The fresh settings file is written under its path with this appended, then renamed over it.
inline constexpr char kFreshSuffix[] = ".q4t-new";

// A per-user file a revert carried back is moved aside under its own path with this appended,
// "<ID>.ini.reverted" (then ".reverted.2", ".reverted.3", ... where that is taken): no longer
// a name that a conversion merges into or a revert reads.
inline constexpr char kSetAsideSuffix[] = ".reverted";

// The multi-user marker: a non-zero integer "MU" in section "Default". The fresh settings file
// holds only the marker, set to kMarkerOn.
inline constexpr char kMarkerSection[] = "Default";
inline constexpr char kMarkerKey[] = "MU";
inline constexpr char kMarkerOn[] = "1";

// In a user's section: the user's data file.
inline constexpr char kFilePathKey[] = "FilePath";

// The per-user files: the user ID with these extensions, the settings file beside the settings
// file and the data copy beside the shared data file.
inline constexpr char kUserSettingsExtension[] = "ini";
inline constexpr char kUserDataExtension[] = "kvt";

// The whole names spelled out above agree with their parts.
namespace installation_names_detail {
constexpr bool Joined(std::string_view whole, std::string_view head, std::string_view separator,
                      std::string_view tail) {
  return whole.size() == head.size() + separator.size() + tail.size() && whole.starts_with(head) &&
         whole.substr(head.size()).starts_with(separator) && whole.ends_with(tail);
}
static_assert(Joined(kSettingsFileName, kSettingsName, ".", kSettingsExtension));
static_assert(Joined(kBackupFileName, kSettingsFileName, "", kBackupSuffix));
}  // namespace installation_names_detail

}  // namespace q4t
