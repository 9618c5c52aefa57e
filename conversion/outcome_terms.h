// The vocabulary of the outcomes (outcomes.h): for every value, its stable name, which the
// command line's JSON report carries, and its short text for the boxes, the dialog and the
// terminal, in Japanese (the dialog's) and English. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>

#include "conversion/language.h"
#include "conversion/outcomes.h"

namespace q4t {

// The text shown on the disabled convert button for every state but Ready.
const char* StatusText(SettingsState state, Language language);
// Short explanations of a skip reason and of a copy not made.
const char* SkipReasonText(SkipReason reason, Language language);
const char* CopyFailureText(CopyFailure reason, Language language);

// Stable names ("no_settings_file", "device_name", ...), for the command line's JSON report.
const char* StateName(SettingsState state);
const char* SkipReasonName(SkipReason reason);
const char* CopyFailureName(CopyFailure reason);
const char* OutcomeName(RunOutcome outcome);

// Going back to single-user mode.
const char* RevertOutcomeName(RevertOutcome outcome);
const char* KeptReasonName(KeptReason reason);
const char* LeftAloneReasonName(LeftAloneReason reason);
const char* LeftAloneReasonText(LeftAloneReason reason, Language language);
// Why the user keeps the former file's section; for an ID never converted, why it was not.
const char* KeptUserText(const KeptUser& user, Language language);

// Why an operation failed: the system's own text as it gave it, or, where the cause is one we
// found ourselves (a path too long, a folder in the way), its words in `language`.
std::string ErrorDetail(const Error& error, Language language);
// The same, or "" where there was no error (a file that was not there).
std::string ErrorDetail(const std::optional<Error>& error, Language language);

}  // namespace q4t
