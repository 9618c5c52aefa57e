// Putting the single-user file in place and keeping the backup under a free name.
//
// Three names are involved: KumoTaba.ini (the marker file M, later the single-user file S),
// KumoTaba.ini.old (the former file B) and the free name KumoTaba.ini.old.N that B is
// kept under. Nothing is deleted, and at every instant KumoTaba.ini is the complete M or the
// complete S, and B exists under .old or .old.N (or both):
//   1. S is written under a temporary name (KumoTaba.ini.q4t-new);
//   2. B is copied to .old.N, never replacing anything, and the copy is compared with B;
//      a barrier puts S and the copy on disk;
//   3. the files the plan was read from are compared with what was read: any change, and
//      nothing is switched;
//   4. S is renamed over KumoTaba.ini, followed by a barrier;
//   4a. each per-user file whose settings S now holds is moved aside (<ID>.ini.reverted, never
//      replacing a file), followed by a barrier: no later conversion merges into it and no
//      later revert reads it again;
//   5. .old is renamed over .old.N, which holds the same bytes, followed by a barrier: the name
//      .old is free again for a later conversion and B is kept, as the very file it was, as
//      .old.N.
// A copy rather than a second link in step 2: a rename between two links of one file does
// nothing on POSIX, so step 5 would leave .old in place.
//
// How a rerun recognises where a stopped revert got to:
//   - stopped before step 4: KumoTaba.ini is still M and .old is B, so the revert is simply made
//     again; a .old.N that already holds B's bytes is taken as the copy of step 2;
//   - stopped after step 4: KumoTaba.ini is single-user, .old is B, and a .old.N holds the same
//     bytes. That is the trace of step 2, and the rerun does steps 4a and 5: it moves aside the
//     per-user files whose settings S holds (those not moved yet), then frees the name;
//   - stopped after step 5: KumoTaba.ini is single-user and .old is free: nothing to revert.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_context.h"
#include "conversion/outcomes.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/result.h"

namespace q4t {

// The name the backup is kept under: the first KumoTaba.ini.old.N (N = 1, 2, ...) that is free
// or already holds `backup_bytes`.
struct KeptName {
  std::string path;
  bool holds_backup = false;  // it exists and holds the backup's bytes already
};
Result<KeptName> FindKeptName(FileSystem& fs, const std::string& backup_path, std::string_view backup_bytes);

struct RevertSwitchResult {
  enum class Outcome { Switched, FilesChanged, Failed } outcome = Outcome::Switched;
  std::vector<std::string> changed;  // for FilesChanged
  std::optional<Error> error;        // for Failed
  bool switched = false;             // KumoTaba.ini is the single-user file
};

// Step 4a: moves each file of `files` to its aside name (none where it is empty: that file
// stays). A name taken since it was chosen gives way to the next free ".N", written back into
// `files`; a file gone since is left out of `files`.
Status SetAsideFiles(FileSystem& fs, std::vector<SetAsideFile>& files, const std::string& folder);

// Steps 1 to 5. The context's settings are the backup as read; `changed_files` answers the
// paths that changed since they were read, and is asked once, in step 3.
RevertSwitchResult SwitchBack(const ConversionContext& context, const KeptName& kept,
                              std::string_view single_user, std::vector<SetAsideFile>& set_aside,
                              const std::function<std::vector<std::string>()>& changed_files);

// Step 5 alone, for a revert stopped after its switch: `kept_path` holds the backup's bytes.
Status FreeBackupName(FileSystem& fs, const std::string& backup_path, const std::string& kept_path,
                      const CodePage& code_page);

}  // namespace q4t
