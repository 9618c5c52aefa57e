// The command line of q4t-convert.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
  Options options;
  std::string error;  // non-empty: a usage error, in UTF-8
};

ParseOutcome ParseOptions(int argc, char** argv);
std::string HelpText();
// Said when a run would have to ask and standard input is no terminal (and there is no --yes).
std::string NoTerminalText();

// Exit codes, documented in --help and the README.
// With --revert: 0 reverted (or possible), 1 nothing to revert, 3 refused or stopped.
enum ExitCode : int {
  kConverted = 0,         // converted (or, with --dry-run, a conversion is possible)
  kNothingToConvert = 1,  // no settings file, already multi-user, no users, empty list
  kUsage = 2,             // bad options, or no terminal to confirm on and no --yes
  kAborted = 3,           // stopped with nothing switched: see the message
  kCancelled = 4,         // the confirmation was answered no
};

}  // namespace q4t::cli
