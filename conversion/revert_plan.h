// What a revert writes, worked out from the folder before anything is touched: the backup with
// each user's section made to hold that user's current settings, the users created in
// multi-user mode appended, and every file it was read from, so that the run can tell whether
// any of them changed before it switches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion_context.h"
#include "conversion/outcomes.h"
#include "conversion/ports.h"
#include "platform/result.h"
#include "profile/profile.h"

namespace q4t {

// A file as the plan read it: its bytes, or nullopt when it did not exist.
struct WatchedFile {
  std::string path;
  std::optional<std::string> bytes;
};

struct RevertPlan {
  std::vector<WatchedFile> watched;  // the settings file, the backup and every per-user file
  std::vector<std::string> others;   // the folder's other .ini files, sorted
  std::vector<std::string> listed;   // every file of the folder, sorted (a new .ini file is a change)
  std::size_t backup_sections = 0;   // the backup's sections as read, before the plan added any
};

// The context is the revert's: its settings are the former file (the backup) as read, and
// `single_user` is that same profile, which the plan edits into the single-user file: parsed
// once, it is read for each user's section before that section is edited.
//
// Reads every user's per-user file and the folder's other .ini files, and fills the report's
// reverted, kept, left_alone and data_copies. `marker` is the settings file as read. Reports
// progress per file through `ui`; when `ui` asks to stop, returns at once with a plan that
// must not be carried out.
Result<RevertPlan> PlanRevert(const ConversionContext& context, Profile& single_user, const Profile& marker,
                              FrontEnd& ui, RevertReport& report);

// For a revert stopped after its switch, whose context's settings are the single-user file in
// place: names aside (as PlanRevert does) every per-user file of a user of that file whose
// settings it holds already, and fills report.set_aside. A file that holds anything else was
// not carried, or changed since, and stays.
Status PlanSetAsideLeft(const ConversionContext& context, FrontEnd& ui, RevertReport& report);

// The paths of the plan's files that are no longer as they were read, and of .ini files that
// appeared since; empty when nothing changed.
std::vector<std::string> ChangedSincePlan(const ConversionContext& context, const RevertPlan& plan);

}  // namespace q4t
