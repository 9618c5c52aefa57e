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

}  // namespace q4t::cli
