// Putting the fresh settings file in place, with the former file kept as the backup.
//
// At every instant the settings path holds either the complete former file or the complete
// fresh one, and the backup, once it exists, is the former file byte for byte:
//   1. the fresh file is written under a temporary name;
//   2. one barrier puts it, and every per-user file written before, on disk;
//   3. the former file gets the backup as a second name (a link; a copy where there are no
//      links), never replacing anything;
//   4. the fresh file is renamed over the settings path.
// A run stopped anywhere is finished by running the tool again: a backup that equals the
// current settings file is the trace of step 3, and the switch goes on from there.
#pragma once

#include <string>

#include "conversion/conversion_context.h"
#include "platform/code_page.h"
#include "platform/result.h"

namespace q4t {

std::string BackupPath(const std::string& settings_path);
// The bytes of the fresh settings file: section "Default" with "MU" set to "1".
std::string FreshSettingsBytes(const CodePage& code_page);

struct SwitchResult {
  enum class Outcome { Switched, SettingsChanged, BackupExists, Failed } outcome;
  Error error;                // for Failed; for Switched, the final barrier's failure when flush_failed
  bool flush_failed = false;  // switched, but the system could not confirm it is on disk
};

// Switches the settings file of `context` from the file as it was read (context.settings) to
// the fresh one. `backup_is_trace` says the backup exists already and equals the former file.
SwitchResult SwitchSettings(const ConversionContext& context, bool backup_is_trace);

}  // namespace q4t
