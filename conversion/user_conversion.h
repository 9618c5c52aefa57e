// One user: the per-user settings file with every key of the user's section, and on request a
// private copy of the data file that the per-user settings then point at.
#pragma once

#include <optional>
#include <string>

#include "conversion/conversion_run.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace q4t {

struct UserOutcome {
  WrittenUser written;                      // settings_file empty when nothing was written
  std::optional<CopyProblem> copy_problem;  // a data copy that was asked for and not made
  std::optional<Error> write_error;         // the per-user settings file could not be written
};

// The per-user settings path, or TooLong.
Result<std::string> UserSettingsPath(const std::string& settings_path, const std::string& user_id,
                                     const CodePage& cp);

// Writes `value` into `file` so that it reads back as itself, quoted again where the plain
// "key=value" line would lose its quotes or its white space.
void SetValueExactly(Profile& file, const std::string& section, const std::string& key,
                     const std::string& value);

// Converts `user_id` whose section in `settings` has keys. An existing per-user file is merged
// into: keys of the same name take the new values, other keys stay. The file is written once,
// atomically, after the data copy (if `copy_data`), so it never points at a copy not yet made.
UserOutcome ConvertUser(FileSystem& fs, const Profile& settings, const std::string& settings_path,
                        const std::string& user_id, bool copy_data, const CodePage& cp);

}  // namespace q4t
