// The words in which the conversion reports what it found and did: the probe's state, why a
// user is not converted, why a data copy was not made, how a run ended, and the run's report;
// and the same for going back to single-user mode (the revert).
// This header sits at the bottom of conversion/: every other part may use it. The name and
// the text of each value are in one table per enum (outcome_terms.cpp); a new value takes a
// row there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/packed_rows.h"
#include "platform/result.h"

namespace q4t {

enum class SettingsState {
  NoSettingsFile,
  AlreadyMultiUser,
  NoUsers,
  Ready,
  PathTooLong,  // the settings path beside the executable would not fit the platform's limit
};

enum class SkipReason {
  Empty,          // the user ID is empty
  DotName,        // "." or ".."
  BadCharacter,   // \ / : * ? " < > | or a control character
  NotInCodePage,  // not text in the settings file's code page: no file name can be made of it
  TrailingSpaceOrDot,
  DeviceName,    // CON, PRN, AUX, NUL, COM1-9, LPT1-9, COM¹-³, LPT¹-³, with or without an extension
  SettingsName,  // "KumoTaba" in any letter case: its file would be the settings file
  Duplicate,     // equal ignoring case to an ID before it in the settings file
  PathTooLong,   // a per-user path would not fit the platform's limit
  NoKeys,        // the section has no keys: nothing to write (not an error)
};

struct SkippedUser {
  std::string user_id;
  SkipReason reason;
};

template <>
struct PackedLayout<SkippedUser> {
  static constexpr std::array kTexts{&SkippedUser::user_id};
  static constexpr auto kCode = &SkippedUser::reason;
};
// One row per user whose settings stay in the backup: as many as the file has sections.
using SkippedUsers = PackedRows<SkippedUser>;

enum class CopyFailure {
  SourceMissing,
  TargetExists,
  NoAccess,
  PathTooLong,
  SourceIsFolder,  // "FilePath" names a folder
  // "FilePath" names the settings file or another .ini file of its folder: a copy would hand
  // the user everyone's settings
  SettingsFile,
  Other,
};

struct CopyProblem {
  std::string user_id;
  std::string source;  // the "FilePath" value
  std::string target;  // the per-user data path (empty when it could not be composed)
  CopyFailure reason;
  // What the system said, or what we found (a path too long): for the front end to word.
  Error error{};
};

struct WrittenUser {
  std::string user_id;
  std::string settings_file;  // the per-user settings file written
  std::string data_file{};    // the per-user data file made, or empty
  // With data copies asked for: the "FilePath" that names the user's own file already, so no
  // copy is made (empty otherwise).
  std::string own_data_file{};
};

template <>
struct PackedLayout<WrittenUser> {
  static constexpr std::array kTexts{&WrittenUser::user_id, &WrittenUser::settings_file,
                                     &WrittenUser::data_file, &WrittenUser::own_data_file};
};
// One row per user given a file: as many as the file has sections.
using WrittenUsers = PackedRows<WrittenUser>;

// A user's per-user file that is there before the run: from before any conversion, or left by
// an earlier run. The run merges into it (the user's keys take the settings file's values, the
// file's other keys stay), unless it is `adopted`: byte for byte what this run would write for
// the user, as a stopped run leaves it.
struct ExistingUserFile {
  std::string user_id;
  std::string settings_file;
  bool adopted = false;
  // Keys of the user's section that the settings file's section has not, and "[name]" for each
  // other section: what stays in the file beside the user's settings.
  std::vector<std::string> surviving{};
};

enum class RunOutcome {
  Converted,        // the switch happened
  EmptyList,        // nothing listed
  Cancelled,        // the confirmation was answered with Cancel
  BackupExists,     // nothing touched
  SettingsChanged,  // nothing switched
  WriteFailed,      // nothing switched
  SwitchFailed,     // nothing switched (the settings file is as it was)
  DryRun,           // the plan was made and nothing touched
  // Switched, but another program changed the settings file during the switch and the change,
  // now in the backup, could not be carried into every per-user file it concerns.
  LateChangeNotCarried,
  NoUserToConvert,  // refused, nothing touched: no user would get a settings file
  Stopped,          // a stop was requested: nothing switched; `converted` holds what was written
};

// A change another program made to the settings file during the switch, which only the backup
// holds after it: carried into the per-user files as a rerun would carry it.
struct LateChange {
  bool found = false;    // the backup differs from what was read
  WrittenUsers updated;  // users added or changed in it, whose files now hold it
  SkippedUsers skipped;  // users added or changed in it that get no file, and why
  // What kept the change from being carried (reading the backup, writing a user's file), or,
  // when not `found`, from checking the backup at all.
  std::vector<Error> errors;
};

struct RunReport {
  RunOutcome outcome = RunOutcome::EmptyList;
  std::string settings_path;
  std::string backup_path;
  WrittenUsers converted;  // for a dry run: the files that would be written
  SkippedUsers skipped;
  std::vector<CopyProblem> copy_problems;
  // Per-user files not written, or the switch's failure; for a converted run, a flush after
  // the switch that failed.
  std::vector<Error> write_errors;
  bool resumed_switch = false;  // a backup from an interrupted switch was found and kept
  // The users' per-user files there before the run, in the order the users are converted.
  std::vector<ExistingUserFile> existing_files;
  LateChange late_change;
  // The settings file has no byte-order mark and looks like UTF-8, yet is read in the ANSI code
  // page as Windows reads it (no code page was asked for): its non-ASCII IDs read as other
  // characters. The confirmation and the dry run say so.
  bool looks_like_utf8 = false;
  // Files this run wrote into or took over that were there before it (a per-user file merged
  // into, a data copy from an earlier run): a stopped run never says to delete them.
  std::vector<std::string> existed_before;
  // The confirmation was answered and the per-user files are being written: a write that fails
  // now leaves those written before it.
  bool began_writing = false;
};

// Going back to single-user mode.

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
  Stopped,           // a stop was requested before the switch: nothing changed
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
  std::optional<SkipReason> not_converted{};  // for NotConverted
  std::optional<Error> error{};               // why it could not be read, for Unreadable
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
  std::optional<Error> error{};  // why it could not be read, for Unreadable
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

// A key of a per-user file whose value (or name) the single-user file's encoding cannot hold, a
// character of UTF-16 or UTF-8 that the code page lacks: the key keeps the former file's value.
struct NotCarriedKey {
  std::string user_id;
  std::string key;            // in the code page, a character it lacks shown as '?'
  std::string settings_file;  // the per-user file it is in
};

// What a per-user file holds outside its user's section (lines before it, other sections): the
// revert carries only the section, and the file stays on disk as it is.
struct OutsideContent {
  std::string user_id;
  std::string settings_file;
  std::vector<std::string> lines;  // the first lines, trimmed
  std::size_t more = 0;            // and how many more
};

// A per-user file whose settings the single-user file holds, moved aside after the switch.
struct SetAsideFile {
  std::string file;   // the per-user file
  std::string aside;  // its new name (kSetAsideSuffix)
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
  std::vector<NotCarriedKey> not_carried;
  std::vector<OutsideContent> outside_section;
  // Per-user files without a byte-order mark that look like UTF-8 (the former file does not):
  // carried as the code page reads them, as Windows reads them, so their non-ASCII text
  // becomes other characters.
  std::vector<std::string> looks_like_utf8;
  std::vector<SetAsideFile> set_aside;
  std::vector<std::string> marker_extra;  // what KumoTaba.ini holds besides the marker
  std::vector<std::string> changed_files;
  std::optional<Error> error;  // for Failed, BackupUnreadable
  bool switched = false;       // KumoTaba.ini is the single-user file (Failed after the switch)
  bool finishing = false;      // only the last step of an interrupted revert was left to do
};

}  // namespace q4t
