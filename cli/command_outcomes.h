// How q4t-convert ends: the outcome its JSON object names and the process's exit code. The
// runs' outcomes are named by the core (outcome_terms.h); the command line's own are named
// here, and the exit code of every outcome is given here. The README's table lists them all.
#pragma once

#include "conversion/outcomes.h"

namespace q4t::cli {

// Exit codes, documented in --help, the man page and the README; the same with --revert.
enum ExitCode : int {
  kSucceeded = 0,      // converted or reverted (or, with --dry-run, possible); --help, --version
  kNothingToDo = 1,    // no settings file, already multi-user, no users (revert: not multi-user)
  kUsage = 2,          // bad options, a folder that cannot be opened, or no terminal and no --yes
  kAborted = 3,        // stopped with nothing switched: see the message
  kCancelled = 4,      // the confirmation was answered no
  kCopiesNotMade = 5,  // converted (or, with --dry-run, possible), but some data copies were not made
  kStopped = 130,      // Ctrl+C (or SIGTERM): stopped before the switch; as a shell reports Ctrl+C
};

// The outcomes of the command line itself: before a run, beside it, or in place of its own.
enum class CommandOutcome {
  Help,
  Version,
  UsageError,           // an option, or a --map folder, that cannot be used
  FolderNotFound,       // FOLDER cannot be entered
  SettingsUnreadable,   // KumoTaba.ini is there but cannot be read
  NothingToConvert,     // the probe found nothing to convert (its state says why)
  NoTerminal,           // a confirmation was due and nobody could answer it
  FolderNotWritable,    // a dry run in a folder that takes no new files
  CopiesNotMade,        // converted, but some data copies were not made
  DryRunCopiesNotMade,  // a dry run: some data copies would not be made
};

struct Ending {
  const char* outcome;  // the JSON object's name for it
  int exit_code;
};

Ending EndingOf(CommandOutcome outcome);
Ending EndingOf(RunOutcome outcome);
Ending EndingOf(RevertOutcome outcome);

}  // namespace q4t::cli
