// Putting the fresh settings file in place, with the former file kept as the backup.
//
// At every instant the settings path holds either the complete former file or the complete
// fresh one, and the backup, once it exists, is the former file byte for byte:
//   1. the fresh file is written under a temporary name;
//   2. the former file gets the backup as a second name (a link; a copy where there are no
//      links), never replacing anything;
//   3. one barrier puts the fresh file, the backup and every per-user file written before on
//      disk;
//   4. the backup, then the settings file, are compared with what was read: the last step
//      before the rename, so that a program writing to the settings file until then is seen
//      (where the backup is a copy, a write after the copy is only in the settings file);
//   5. the fresh file is renamed over the settings path, and a barrier follows;
//   6. the backup is compared once more: a program that held the settings file open across the
//      rename wrote into what is now the backup, and the run must carry that change on.
// A run stopped anywhere is finished by running the tool again: a backup that equals the
// current settings file is the trace of step 2, and the switch goes on from there.
#pragma once

#include <optional>
#include <string>

#include "conversion/conversion_context.h"
#include "platform/code_page.h"
#include "platform/result.h"

namespace q4t {

// The bytes of the fresh settings file: section "Default" with "MU" set to "1".
std::string FreshSettingsBytes(const CodePage& code_page);

struct SwitchResult {
  enum class Outcome { Switched, SettingsChanged, BackupExists, Failed } outcome = Outcome::Switched;
  Error error;                // for Failed; for Switched, the final barrier's failure when flush_failed
  bool flush_failed = false;  // switched, but the system could not confirm it is on disk
  // Switched, and the backup no longer holds what was read: another program wrote to the
  // settings file after the last comparison (it held it open across the rename).
  bool backup_changed = false;
  std::optional<Error> backup_unchecked;  // switched, and the backup could not be compared again
};

// Switches the settings file of `context` from the file as it was read (context.settings) to
// the fresh one. `backup_is_trace` says the backup exists already and equals the former file.
SwitchResult SwitchSettings(const ConversionContext& context, bool backup_is_trace);

}  // namespace q4t
