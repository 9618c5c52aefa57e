#include "conversion/settings_probe.h"

#include "conversion/installation_names.h"
#include "platform/ascii_case.h"
#include "platform/path_rules.h"

namespace q4t {

bool IsMultiUser(const Profile& settings) { return settings.GetInt(kMarkerSection, kMarkerKey, 0) != 0; }

bool IsMarkerKey(std::string_view section, std::string_view key) {
  return EqualsIgnoringAsciiCase(section, kMarkerSection) && EqualsIgnoringAsciiCase(key, kMarkerKey);
}

Result<std::string> SettingsPathBeside(const std::string& executable_path, const CodePage& code_page) {
  return MakeSiblingPath(executable_path, kSettingsName, kSettingsExtension, code_page);
}

ProbeResult ProbeSettingsBeside(FileSystem& fs, const std::string& executable_path,
                                const CodePage& code_page) {
  auto path = SettingsPathBeside(executable_path, code_page);
  if (!path) {
    ProbeResult result;
    result.state = SettingsState::PathTooLong;
    return result;
  }
  return ProbeSettings(fs, *path, code_page);
}

ProbeResult ProbeSettings(FileSystem& fs, const std::string& settings_path, const CodePage& code_page) {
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
  const Profile& profile = result.profile.emplace(Profile::Parse(std::move(*bytes), code_page));
  // Marker, then sections: a file already in multi-user mode lists nobody.
  if (IsMultiUser(profile)) {
    result.state = SettingsState::AlreadyMultiUser;
    return result;
  }
  result.users = profile.SectionNames();
  result.state = result.users.empty() ? SettingsState::NoUsers : SettingsState::Ready;
  return result;
}

}  // namespace q4t
