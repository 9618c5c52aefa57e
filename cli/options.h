// The command line of q4t-convert.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/language.h"

namespace q4t::cli {

struct Options {
  bool copy_data = false;
  bool revert = false;  // back to single-user mode instead of converting
  bool dry_run = false;
  bool yes = false;
  bool json = false;
  unsigned code_page = 0;                                 // 0: the default for this platform
  std::vector<std::pair<std::string, std::string>> maps;  // prefix, local folder
  std::string folder = ".";
  bool help = false;
  bool version = false;
};

struct ParseOutcome {
  Options options;    // json is set whenever --json was given, even beside a usage error
  std::string error;  // non-empty: a usage error, in UTF-8, in the chosen language
};

ParseOutcome ParseOptions(int argc, char** argv, Language language);

// Exit codes, documented in --help, the man page and the README; the same with --revert.
enum ExitCode : int {
  kConverted = 0,         // converted or reverted (or, with --dry-run, possible)
  kNothingToConvert = 1,  // no settings file, already multi-user, no users (revert: not multi-user)
  kUsage = 2,             // bad options, a folder that cannot be opened, or no terminal and no --yes
  kAborted = 3,           // stopped with nothing switched: see the message
  kCancelled = 4,         // the confirmation was answered no
  kCopiesNotMade = 5,     // converted (or, with --dry-run, possible), but some data copies were not made
  kStopped = 130,         // Ctrl+C (or SIGTERM): stopped before the switch; as a shell reports Ctrl+C
};

}  // namespace q4t::cli
