// The whole conversion: checks before anything is touched, every user, then the switch to the
// fresh settings file with the former one kept as the backup.
#pragma once

#include <string>
#include <vector>

#include "conversion/ports.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace q4t {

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
  std::vector<WrittenUser> converted;
  std::vector<SkippedUser> skipped;
  std::vector<CopyProblem> copy_problems;
  std::vector<Error>
      write_errors;  // per-user files not written, the switch's failure, or (converted) a failed final flush
  bool resumed_switch = false;  // a backup from an interrupted switch was found and kept
};

struct RunOptions {
  bool dry_run = false;  // make the plan and report it, touch nothing, show no box
};

// Runs the conversion for a probe in state Ready: asks `ui` for confirmation, converts every
// listed user in list order, and switches. Every box the run shows goes through `ui`.
RunReport RunConversion(FileSystem& fs, const ProbeResult& probe, const CodePage& cp, FrontEnd& ui,
                        const RunOptions& options = {});

// Short Japanese explanation of a skip reason, for messages (UTF-8).
const char* SkipReasonText(SkipReason reason);
const char* CopyFailureText(CopyFailure reason);

}  // namespace q4t
