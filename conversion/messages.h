// The boxes the conversion (messages.cpp) and the revert (revert_messages.cpp) show, and their
// dry runs' reports. The names and short texts of the outcomes are in outcome_terms.h. Texts are
// UTF-8; user IDs and paths inside them are converted from the settings file's code page
// (`code_page`) for display only.
#pragma once

#include <string>

#include "conversion/outcomes.h"
#include "conversion/ports.h"

namespace q4t {

// The boxes of the conversion.
Message EmptyListMessage();
Message ConfirmMessage(const RunReport& plan, unsigned code_page);
Message DoneMessage(const RunReport& report, unsigned code_page);
Message BackupExistsMessage();
Message SettingsChangedMessage();
// `nothing_written`: the files were found unwritable before the run wrote any.
Message WriteFailedMessage(const RunReport& report, unsigned code_page, bool nothing_written = false);
Message SwitchFailedMessage(const Error& error, unsigned code_page);
Message CopyDataWarningMessage();
// Switched, but a change another program made during the switch, now in the backup, could not
// be carried into every per-user file: what happened, which files, and what to do.
Message LateChangeNotCarriedMessage(const RunReport& report, unsigned code_page);
Message NoUserToConvertMessage(const RunReport& plan, unsigned code_page);
// A stop was requested before the switch: the files written so far, and what to do with them.
Message StoppedMessage(const RunReport& report, unsigned code_page);

// F1 in the dialog. The guide page's path is UTF-8; `reason` is the system's own text (UTF-8).
// Japanese first, then English: whoever presses F1 is looking for help in either.
Message GuidePageMissingMessage(const std::string& page_path);
Message GuidePageNotOpenedMessage(const std::string& page_path, const std::string& reason);

// A dry run's report as lines of text: the files that would be written, the users skipped and
// the copies that would not be made, each with the reason; for a run that would be refused, why.
std::string DryRunText(const RunReport& plan, unsigned code_page);

// The boxes of going back to single-user mode: the confirmation (or, with plan.finishing, the
// one that finishes an interrupted revert); the box for every outcome but DryRun and Cancelled;
// and the dry run's plan.
Message RevertConfirmMessage(const RevertReport& plan, unsigned code_page);
Message RevertOutcomeMessage(const RevertReport& report, unsigned code_page);
std::string RevertDryRunText(const RevertReport& plan, unsigned code_page);

}  // namespace q4t
