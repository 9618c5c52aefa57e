// Going back: a folder converted to multi-user mode returned to single-user mode, with every
// user's current settings taken from the per-user files into the former settings file. The
// former file itself is kept under a free name, so that a later conversion can run again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/ports.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t {

enum class RevertOutcome {
  Reverted,          // KumoTaba.ini is the single-user file; the backup kept under a free name
  Finished,          // a revert that was interrupted after its switch has been finished
  DryRun,            // the plan was made and nothing touched
  NoSettingsFile,    // nothing to revert
  NotMultiUser,      // nothing to revert: KumoTaba.ini is in single-user mode
  MarkerHoldsMore,   // refused: KumoTaba.ini holds more than the multi-user marker
  NoBackup,          // refused: there is no KumoTaba.ini.old to go back to
  BackupUnreadable,  // refused
  BackupMultiUser,   // refused: the backup is in multi-user mode itself
  Cancelled,         // the confirmation was answered with Cancel
  FilesChanged,      // a settings or per-user file changed during the run: nothing switched
  Failed,            // a file operation failed; `switched` says whether KumoTaba.ini was replaced
};

// Why a user of the backup keeps the backup's section as it is.
enum class KeptReason {
  NoUserFile,    // the per-user file is missing
  Unreadable,    // the per-user file cannot be read
  NoSection,     // the per-user file has no section named by the user ID
  NotConverted,  // the conversion never wrote a file for this ID (see `not_converted`)
};

struct KeptUser {
  std::string user_id;
  KeptReason reason;
  std::optional<SkipReason> not_converted;  // for NotConverted
  std::string detail;                       // the system's message, for Unreadable
};

// A .ini file in the folder that is neither the settings file nor a user's file of the backup,
// and does not look like the file of a user created in multi-user mode.
enum class LeftAloneReason {
  Unreadable,
  NotOneSection,  // it holds no section, or more than one
  OtherName,      // its one section is not named like the file
  UnsafeId,       // its name could not have been a user's file name
  SameUserAgain,  // another file names the same user, ignoring letter case
  NoKeys,         // its one section has no settings
};

struct LeftAloneFile {
  std::string file;
  LeftAloneReason reason;
  std::string detail;  // the system's message, for Unreadable
};

struct RevertedUser {
  std::string user_id;
  std::string settings_file;  // the per-user file the settings were taken from
  bool added = false;         // a user created in multi-user mode: a new section at the end
  bool changed = false;       // the section differs from the backup's
};

// A user whose FilePath now names a per-user data copy: the value is carried back as it is.
struct DataCopyUser {
  std::string user_id;
  std::string file_path;
};

struct RevertReport {
  RevertOutcome outcome = RevertOutcome::NoSettingsFile;
  std::string settings_path;
  std::string backup_path;       // KumoTaba.ini.old
  std::string kept_backup_path;  // the free name the backup is kept under (KumoTaba.ini.old.N)
  std::vector<RevertedUser> reverted;
  std::vector<KeptUser> kept;
  std::vector<LeftAloneFile> left_alone;
  std::vector<DataCopyUser> data_copies;
  std::vector<std::string> marker_extra;  // what KumoTaba.ini holds besides the marker
  std::vector<std::string> changed_files;
  std::optional<Error> error;  // for Failed, BackupUnreadable
  bool switched = false;       // KumoTaba.ini is the single-user file (Failed after the switch)
  bool finishing = false;      // only the last step of an interrupted revert was left to do
};

// Reverts the folder of `settings_path`. Every box goes through `ui` (the confirmation, the
// outcome); the user list and the copy-data box of `ui` play no part. With `options.dry_run`
// the plan is made, refusals are shown, and nothing is touched or asked.
RevertReport RunRevert(FileSystem& fs, const std::string& settings_path, const CodePage& cp, FrontEnd& ui,
                       const RunOptions& options = {});

}  // namespace q4t
