// The words in which the conversion reports what it found and did: the probe's state, why a
// user is not converted, why a data copy was not made, how a run ended, and the run's report.
// This header sits at the bottom of conversion/: every other part may use it. The name and
// the text of each value are in one table per enum (messages.cpp); a new value takes a row
// there.
#pragma once

#include <string>
#include <vector>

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
  DeviceName,    // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
  SettingsName,  // "KumoTaba" in any letter case: its file would be the settings file
  Duplicate,     // equal ignoring case to an ID listed before it
  PathTooLong,   // a per-user path would not fit the platform's limit
  NoKeys,        // the section has no keys: nothing to write (not an error)
};

struct SkippedUser {
  std::string user_id;
  SkipReason reason;
};

enum class CopyFailure { SourceMissing, TargetExists, NoAccess, PathTooLong, Other };

struct CopyProblem {
  std::string user_id;
  std::string source;  // the "FilePath" value
  std::string target;  // the per-user data path (empty when it could not be composed)
  CopyFailure reason;
  std::string detail;  // the system's message
};

struct WrittenUser {
  std::string user_id;
  std::string settings_file;  // the per-user settings file written
  std::string data_file;      // the per-user data file made, or empty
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
};

struct RunReport {
  RunOutcome outcome = RunOutcome::EmptyList;
  std::string settings_path;
  std::string backup_path;
  std::vector<WrittenUser> converted;  // for a dry run: the files that would be written
  std::vector<SkippedUser> skipped;
  std::vector<CopyProblem> copy_problems;
  // Per-user files not written, or the switch's failure; for a converted run, a flush after
  // the switch that failed.
  std::vector<Error> write_errors;
  bool resumed_switch = false;  // a backup from an interrupted switch was found and kept
};

}  // namespace q4t
