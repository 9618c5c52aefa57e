/*
 * Turns the way a command ended into the name for the JSON object and the process's exit code.
 * Each EndingOf overload uses the enum value as an index into a constant table, so the order of
 * the rows carries the meaning, and the checks at compile time guard that order and the length.
 * The command line's own table holds names and codes together; the two tables for runs hold codes,
 * and their names come from the core's functions. A value beyond a table ends as kAborted, so it
 * cannot pass for a success.
 */
#include "cli/command_outcomes.h"

#include <cstddef>
#include <iterator>

#include "conversion/outcome_terms.h"

namespace q4t::cli {

namespace {

// One table per enum, a row per value in the order of the values, which a static_assert checks.
// The command line names its own outcomes; the runs' are named by the core.
struct OwnRow {
  // Read by InValueOrder alone; the lookup goes by the row's position.
  CommandOutcome value;
  const char* name;
  int exit_code;
};
// One shape for both RunOutcome and RevertOutcome. It has no name field because the core supplies
// the names.
template <class Enum>
struct RunRow {
  Enum value;
  int exit_code;
};

// Row i must hold the value i. Two rows exchanged, a value given twice or one left out in the
// middle all put some row at the wrong index, and the build stops.
template <class Row, std::size_t N>
constexpr bool InValueOrder(const Row (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(table[i].value) != i) return false;
  return true;
}

// Picks the row by position, without a search. The bound comes from the table's own length, and a
// value past it gives kAborted.
template <class Row, std::size_t N, class Enum>
int ExitCodeIn(const Row (&table)[N], Enum value) {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? table[i].exit_code : kAborted;
}

// clang-format off
constexpr OwnRow kCommandOutcomes[] = {
    {CommandOutcome::Help, "help", kSucceeded},
    {CommandOutcome::Version, "version", kSucceeded},
    {CommandOutcome::UsageError, "usage_error", kUsage},
    {CommandOutcome::FolderNotFound, "folder_not_found", kUsage},
    {CommandOutcome::SettingsUnreadable, "settings_unreadable", kAborted},
    {CommandOutcome::NothingToConvert, "nothing_to_convert", kNothingToDo},
    {CommandOutcome::NoTerminal, "no_terminal", kUsage},
    {CommandOutcome::FolderNotWritable, "folder_not_writable", kAborted},
    {CommandOutcome::CopiesNotMade, "copies_not_made", kCopiesNotMade},
    {CommandOutcome::DryRunCopiesNotMade, "dry_run_copies_not_made", kCopiesNotMade},
};
// The order check alone would accept a table whose last rows are absent, so the length is checked
// too: DryRunCopiesNotMade is 9, which asks for 10 rows. The enumerator named here must be the
// enum's last one; when a value is added after it, add its row and name the new value here.
static_assert(InValueOrder(kCommandOutcomes) &&
              std::size(kCommandOutcomes) == 1 + static_cast<std::size_t>(CommandOutcome::DryRunCopiesNotMade));

// Outcomes that share a code are told apart by their names: BackupExists and WriteFailed both exit
// with 3.
constexpr RunRow<RunOutcome> kRunOutcomes[] = {
    {RunOutcome::Converted, kSucceeded},
    {RunOutcome::EmptyList, kNothingToDo},
    {RunOutcome::Cancelled, kCancelled},
    {RunOutcome::BackupExists, kAborted},
    {RunOutcome::SettingsChanged, kAborted},
    {RunOutcome::WriteFailed, kAborted},
    {RunOutcome::SwitchFailed, kAborted},
    {RunOutcome::DryRun, kSucceeded},
    {RunOutcome::LateChangeNotCarried, kAborted},
    {RunOutcome::NoUserToConvert, kNothingToDo},
    {RunOutcome::Stopped, kStopped},
};
static_assert(InValueOrder(kRunOutcomes) &&
              std::size(kRunOutcomes) == 1 + static_cast<std::size_t>(RunOutcome::Stopped));

// Finding nothing to revert, as with NotMultiUser, gives 1, while a state that blocks the revert,
// as with NoBackup, gives 3.
constexpr RunRow<RevertOutcome> kRevertOutcomes[] = {
    {RevertOutcome::Reverted, kSucceeded},
    {RevertOutcome::Finished, kSucceeded},
    {RevertOutcome::DryRun, kSucceeded},
    {RevertOutcome::NoSettingsFile, kNothingToDo},
    {RevertOutcome::NotMultiUser, kNothingToDo},
    {RevertOutcome::MarkerHoldsMore, kAborted},
    {RevertOutcome::NoBackup, kAborted},
    {RevertOutcome::BackupUnreadable, kAborted},
    {RevertOutcome::BackupMultiUser, kAborted},
    {RevertOutcome::Cancelled, kCancelled},
    {RevertOutcome::FilesChanged, kAborted},
    {RevertOutcome::Failed, kAborted},
    {RevertOutcome::Stopped, kStopped},
};
static_assert(InValueOrder(kRevertOutcomes) &&
              std::size(kRevertOutcomes) == 1 + static_cast<std::size_t>(RevertOutcome::Stopped));
// clang-format on

}  // namespace

// NothingToConvert is 5, so row 5 gives "nothing_to_convert" and exit code 1. The bound is tested
// before the table is read; a value outside it gets an empty name and kAborted. The names are
// string literals, so the pointer in Ending stays valid for the life of the process.
Ending EndingOf(CommandOutcome outcome) {
  const auto i = static_cast<std::size_t>(outcome);
  if (i >= std::size(kCommandOutcomes)) return {"", kAborted};
  return {kCommandOutcomes[i].name, kCommandOutcomes[i].exit_code};
}
Ending EndingOf(RunOutcome outcome) { return {OutcomeName(outcome), ExitCodeIn(kRunOutcomes, outcome)}; }
// The type of the argument chooses the overload and with it the table, so equal numbers in two
// enums do not mix: value 2 is Cancelled for a run and DryRun for a revert.
Ending EndingOf(RevertOutcome outcome) {
  return {RevertOutcomeName(outcome), ExitCodeIn(kRevertOutcomes, outcome)};
}

}  // namespace q4t::cli
