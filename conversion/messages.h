// Every text the conversion shows, in one place. Texts are UTF-8; user IDs and paths inside
// them are converted from the settings file's code page for display only.
#pragma once

#include <string>

#include "conversion/conversion_run.h"
#include "conversion/ports.h"
#include "conversion/revert_run.h"

namespace q4t {

Message EmptyListMessage();
Message ConfirmMessage(const RunReport& plan, unsigned cp);
Message DoneMessage(const RunReport& report, unsigned cp);
Message BackupExistsMessage();
Message SettingsChangedMessage();
Message WriteFailedMessage(const RunReport& report, unsigned cp);
Message SwitchFailedMessage(const Error& error, unsigned cp);
Message CopyDataWarningMessage();

// Going back to single-user mode: the confirmation (or, with report.finishing, the one that
// finishes an interrupted revert) and the box for every outcome but DryRun and Cancelled.
Message RevertConfirmMessage(const RevertReport& plan, unsigned cp);
Message RevertOutcomeMessage(const RevertReport& report, unsigned cp);
const char* KeptReasonText(const KeptUser& user);
const char* LeftAloneReasonText(LeftAloneReason reason);

// "u001: 理由" lines for the boxes, at most `limit` of them and a count of the rest.
std::string SkippedLines(const RunReport& report, unsigned cp, std::size_t limit = 20);
std::string CopyProblemLines(const RunReport& report, unsigned cp, std::size_t limit = 20);

}  // namespace q4t
