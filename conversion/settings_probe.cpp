#include "conversion/settings_probe.h"

#include "platform/path_rules.h"

namespace q4t {

Result<std::string> SettingsPathBeside(const std::string& executable_path, const CodePage& cp) {
  return MakeSiblingPath(executable_path, kSettingsName, "ini", cp);
}

ProbeResult ProbeSettingsBeside(FileSystem& fs, const std::string& executable_path, const CodePage& cp) {
  auto path = SettingsPathBeside(executable_path, cp);
  if (!path) {
    ProbeResult result;
    result.state = SettingsState::PathTooLong;
    return result;
  }
  return ProbeSettings(fs, *path, cp);
}

ProbeResult ProbeSettings(FileSystem& fs, const std::string& settings_path, const CodePage& cp) {
  ProbeResult result;
  result.settings_path = settings_path;
  // Existence: the file must open for reading while admitting other readers only, so a file
  // that KumoTaba holds open for writing counts as absent.
  if (!fs.CanOpenForReading(settings_path)) {
    result.state = SettingsState::NoSettingsFile;
    return result;
  }
  auto bytes = fs.ReadFile(settings_path);
  if (!bytes) {
    result.state = SettingsState::NoSettingsFile;
    return result;
  }
  Profile profile = Profile::Parse(std::move(*bytes), cp);
  // Marker, then sections: a file already in multi-user mode lists nobody.
  if (profile.GetInt("Default", "MU", 0) != 0) {
    result.state = SettingsState::AlreadyMultiUser;
    return result;
  }
  result.users = profile.SectionNames();
  result.state = result.users.empty() ? SettingsState::NoUsers : SettingsState::Ready;
  result.profile.emplace(std::move(profile));
  return result;
}

}  // namespace q4t
