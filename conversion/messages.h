// The boxes the conversion (messages.cpp) and the revert (revert_messages.cpp) show, and their
// dry runs' reports, in the front end's `language` (the dialog's is Japanese); the texts they are
// made of are in message_texts.h, the names and short texts of the outcomes in outcome_terms.h.
// Texts are UTF-8; user IDs and paths inside them are converted from the settings file's code
// page (`code_page`) for display only.
#pragma once

#include <string>

#include "conversion/language.h"
#include "conversion/outcomes.h"
#include "conversion/ports.h"

namespace q4t {

// The boxes of the conversion.
Message EmptyListMessage(Language language);
Message ConfirmMessage(const RunReport& plan, unsigned code_page, Language language);
Message DoneMessage(const RunReport& report, unsigned code_page, Language language);
Message BackupExistsMessage(Language language);
Message SettingsChangedMessage(Language language);
// `nothing_written`: the files were found unwritable before the run wrote any.
Message WriteFailedMessage(const RunReport& report, unsigned code_page, Language language,
                           bool nothing_written = false);
Message SwitchFailedMessage(const Error& error, unsigned code_page, Language language);
Message CopyDataWarningMessage(Language language);
// Switched, but a change another program made during the switch, now in the backup, could not
// be carried into every per-user file: what happened, which files, and what to do.
Message LateChangeNotCarriedMessage(const RunReport& report, unsigned code_page, Language language);
Message NoUserToConvertMessage(const RunReport& plan, unsigned code_page, Language language);
// A stop was requested before the switch: the files written so far, and what to do with them.
Message StoppedMessage(const RunReport& report, unsigned code_page, Language language);

// A dry run's report as lines of text: the files that would be written, the users skipped and
// the copies that would not be made, each with the reason; for a run that would be refused, why.
std::string DryRunText(const RunReport& plan, unsigned code_page, Language language);

// The boxes of going back to single-user mode: the confirmation (or, with plan.finishing, the
// one that finishes an interrupted revert); the box for every outcome but DryRun and Cancelled;
// and the dry run's plan.
Message RevertConfirmMessage(const RevertReport& plan, unsigned code_page, Language language);
Message RevertOutcomeMessage(const RevertReport& report, unsigned code_page, Language language);
std::string RevertDryRunText(const RevertReport& plan, unsigned code_page, Language language);

}  // namespace q4t
