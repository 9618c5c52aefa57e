// Where the files of an installation lie, made from the settings path: the backup, the
// settings folder and the per-user files. installation_names.h names them; this file joins
// those names onto a path, so that a conversion, a revert and the dialog all find the same
// files.
#pragma once

#include <string>
#include <string_view>

#include "conversion/conversion_context.h"
#include "platform/code_page.h"
#include "platform/result.h"

namespace q4t {

std::string BackupPath(const std::string& settings_path);
// The folder of the settings file, where every file of the installation lies, in the two forms
// the file system takes. As names are joined onto it and as ListFiles() takes it: the drive
// and folder with their last separator ("C:\data\"), empty for the current folder.
std::string SettingsFolderPrefix(const std::string& settings_path, const CodePage& code_page);
// As Barrier() takes it: the same, but "." for the current folder.
std::string SettingsFolder(const std::string& settings_path, const CodePage& code_page);

// The per-user settings path, or TooLong.
Result<std::string> UserSettingsPath(const ConversionContext& context, const std::string& user_id);
// MakeSiblingPath, refused as TooLong also where this system could not make a file of that name
// (FitsAsFileName): a user ID of 85 kanji fits Windows but not a UTF-8 file name on Linux.
Result<std::string> FittingSiblingPath(const ConversionContext& context, const std::string& path,
                                       const std::string& name, std::string_view ext);

}  // namespace q4t
