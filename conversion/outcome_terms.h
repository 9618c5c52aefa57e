// The vocabulary of the outcomes (outcomes.h): for every value, its stable name, which the
// command line's JSON report carries, and its short text for the boxes, the dialog and the
// terminal. Texts are UTF-8.
#pragma once

#include "conversion/outcomes.h"

namespace q4t {

// The text shown on the disabled convert button for every state but Ready.
const char* StatusText(SettingsState state);
// Short explanations of a skip reason and of a copy not made.
const char* SkipReasonText(SkipReason reason);
const char* CopyFailureText(CopyFailure reason);

// Stable names ("no_settings_file", "device_name", ...), for the command line's JSON report.
const char* StateName(SettingsState state);
const char* SkipReasonName(SkipReason reason);
const char* CopyFailureName(CopyFailure reason);
const char* OutcomeName(RunOutcome outcome);

// Going back to single-user mode.
const char* RevertOutcomeName(RevertOutcome outcome);
const char* KeptReasonName(KeptReason reason);
const char* LeftAloneReasonName(LeftAloneReason reason);
const char* LeftAloneReasonText(LeftAloneReason reason);
// Why the user keeps the former file's section; for an ID never converted, why it was not.
const char* KeptUserText(const KeptUser& user);

}  // namespace q4t
