/*
 * Builds the paths of an installation's files from the settings path: a suffix for the backup, the
 * drive and folder for the rest, with the per-user path going through FittingSiblingPath for its
 * length checks.
 */
#include "conversion/installation_paths.h"

#include "conversion/installation_names.h"
#include "platform/path_rules.h"

namespace q4t {

std::string BackupPath(const std::string& settings_path) { return settings_path + kBackupSuffix; }

std::string SettingsFolderPrefix(const std::string& settings_path, const CodePage& code_page) {
  DriveDir dd = SplitDriveDir(settings_path, code_page);
  return dd.drive + dd.dir;
}

std::string SettingsFolder(const std::string& settings_path, const CodePage& code_page) {
  std::string folder = SettingsFolderPrefix(settings_path, code_page);
  // A bare "KumoTaba.ini" leaves an empty prefix, which names no folder by itself.
  return folder.empty() ? std::string(".") : folder;
}

Result<std::string> UserSettingsPath(const ConversionContext& context, const std::string& user_id) {
  return FittingSiblingPath(context, context.settings_path, user_id, kUserSettingsExtension);
}

Result<std::string> FittingSiblingPath(const ConversionContext& context, const std::string& path,
                                       const std::string& name, std::string_view ext) {
  auto sibling = MakeSiblingPath(path, name, ext, context.code_page);
  if (!sibling) return sibling;
  // Checked last, on the finished path, since the extension counts towards the name's length too.
  if (Status fits = FitsAsFileName(*sibling, context.code_page.id()); !fits) return fits.error();
  return sibling;
}

}  // namespace q4t
