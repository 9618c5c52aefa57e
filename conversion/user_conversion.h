// One user: the per-user settings file with every key of the user's section, and on request a
// private copy of the data file that the per-user settings then point at.
//
// What a user's conversion does is decided once, by PlanUser; ConvertUser carries the plan out
// and PreviewUser (the dry run) tells what carrying it out would meet, touching nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_context.h"
#include "conversion/outcomes.h"
#include "platform/result.h"

namespace q4t {

struct DataCopy {
  std::string source;  // the user's "FilePath" value
  std::string target;  // the per-user data path beside it
};

struct UserPlan {
  std::string user_id;
  std::string settings_file;                // the per-user settings file, merged into if it exists
  std::optional<DataCopy> copy;             // the data copy to make
  std::optional<CopyProblem> copy_problem;  // a copy asked for that cannot even be tried
  std::string own_data_file;                // "FilePath" names the user's own file already
};

struct UserOutcome {
  WrittenUser written;                      // settings_file empty when nothing was written
  std::optional<CopyProblem> copy_problem;  // a data copy that was asked for and not made
  std::optional<Error> write_error;         // the per-user settings file could not be written
  // The files of `written` that were there before: the per-user file merged into, a data copy
  // taken over from an earlier run.
  std::vector<std::string> existed_before{};
};

// Writes `value` into `file` so that it reads back as itself, quoted again where the plain
// "key=value" line would lose its quotes or its white space (ExactValue, the rule a new file
// is written by too).
void SetValueExactly(Profile& file, const std::string& section, std::string_view key, std::string_view value);
// The same for the section that `walked` holds (Section of `file`): the key is looked for among
// the entries walked instead of in the section's lines again.
void SetValueExactly(Profile& file, const SectionEntries& walked, std::string_view key,
                     std::string_view value);

// Decides what converting `user_id` (whose section has keys) does, from the parsed settings:
// the per-user settings file and, if `copy_data`, the copy to make or why none can be. No copy
// is planned when "FilePath" names the user's own file already: the per-user data path spelled
// in other letter case, or another name of that very file (the one look at the disk made
// here). TooLong when the per-user settings path does not fit.
Result<UserPlan> PlanUser(const ConversionContext& context, const std::string& user_id, bool copy_data);

// What ConvertUser writes for `plan` where the user has no file yet and the copy is made.
std::string NewUserFileBytes(const ConversionContext& context, const UserPlan& plan);

// What becomes of the user's file of `plan` that is there already, read as `bytes`: adopted when
// it is what this run would write, else merged into, with what stays of it.
ExistingUserFile ExistingFileOutcome(const ConversionContext& context, const UserPlan& plan,
                                     std::string bytes);

// Carries out `plan`. An existing per-user file is merged into: keys of the same name take the
// new values, other keys stay. The file is written once, atomically, after the data copy, so it
// never points at a copy not made.
UserOutcome ConvertUser(const ConversionContext& context, const UserPlan& plan);

// What ConvertUser would report for `plan`, with nothing written: the copy is checked (the
// source there, the target free) instead of made, and a folder that holds the per-user file's
// name is a write error.
UserOutcome PreviewUser(const ConversionContext& context, const UserPlan& plan);

}  // namespace q4t
