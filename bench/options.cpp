/*
 * Turns the command line into a BenchOptions, or into an Invalid error that names the option at
 * fault. cxxopts reads the raw values first, into local variables for the most part; the lists
 * given replace the defaults, and the checks then run on the result, whether it came from the user
 * or from the defaults. Paths are settled last. The usage text is written by hand, so an option
 * added to the parser has to be added there as well.
 */
#include "bench/options.h"

#include <algorithm>
#include <array>
#include <cxxopts.hpp>
#include <string_view>
#include <system_error>
#include <utility>

namespace q4t::bench {

namespace {

// The names --cases accepts. A new Part needs a row here, and also a place in the default list of
// BenchOptions::parts and in UsageText.
constexpr std::array<std::pair<std::string_view, Part>, 6> kPartNames{{
    {"linux", Part::Linux},
    {"copy", Part::Copy},
    {"revert", Part::Revert},
    {"parse", Part::Parse},
    {"memory", Part::Memory},
    {"windows", Part::Windows},
}};

Error Invalid(const std::string& option, const std::string& why) {
  return Error{.kind = Error::Kind::Invalid, .operation = option, .path = {}, .detail = why};
}

// Names must match exactly, and the first unknown one ends the reading. A name given twice is kept
// twice, which does no harm because Runs only asks whether a part is present.
Result<std::vector<Part>> PartsNamed(const std::vector<std::string>& names) {
  std::vector<Part> parts;
  for (const std::string& name : names) {
    auto row =
        std::find_if(kPartNames.begin(), kPartNames.end(), [&](const auto& r) { return r.first == name; });
    if (row == kPartNames.end()) return Invalid("--cases", "no case named \"" + name + "\"");
    parts.push_back(row->second);
  }
  return parts;
}

// A user count of 0 would make an installation with nothing to convert.
Status AllPositive(const std::vector<int>& counts, const std::string& option) {
  if (counts.empty()) return Invalid(option, "needs at least one number");
  for (int n : counts)
    if (n < 1) return Invalid(option, "needs numbers of 1 or more, not " + std::to_string(n));
  return Status::Ok();
}

}  // namespace

bool BenchOptions::Runs(Part part) const {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

std::string UsageText() {
  return "usage: q4t-bench [--users N,N,...] [--runs N] [--dir DIR]\n"
         "                 [--cases linux,copy,revert,parse,memory,windows] [--data FILE]\n"
         "                 [--wine-run tools/wine-run --windows-build build/win64 [--wine-users N,...]]\n"
         "\n"
         "  --users N,...      installation sizes in users, 20 keys each (1000,10000,100000)\n"
         "  --runs N           each figure is the best of N runs (3)\n"
         "  --dir DIR          where the installations are made, removed at the end\n"
         "                     (q4t-bench in the temporary folder)\n"
         "  --cases ...        the parts to run (all); copy and revert add to linux\n"
         "  --data FILE        also write the Linux times as a table for bench/plot-times\n"
         "  --wine-run PATH    run the Windows build under Wine with this script\n"
         "  --windows-build D  the Windows build folder (with -DQ4T_BENCH=ON)\n"
         "  --wine-users N,... sizes for the Windows part (1000,10000)\n";
}

Result<ParsedOptions> ParseBenchOptions(int argc, char** argv) {
  ParsedOptions out;
  // A reference into out, so the values bound to o.runs and out.help below land directly in what
  // is returned.
  BenchOptions& o = out.options;
  // Read into lists of their own: cxxopts adds to a list's contents rather than replacing them.
  std::vector<int> users, wine_users;
  std::vector<std::string> cases;
  std::string dir, wine_run, windows_build, data_file;
  // The descriptions stay empty because help is printed from UsageText, not by cxxopts.
  cxxopts::Options spec("q4t-bench");
  // clang-format off
  spec.add_options()
      ("users", "", cxxopts::value<std::vector<int>>(users))
      ("wine-users", "", cxxopts::value<std::vector<int>>(wine_users))
      ("runs", "", cxxopts::value<int>(o.runs))
      ("dir", "", cxxopts::value<std::string>(dir))
      ("cases", "", cxxopts::value<std::vector<std::string>>(cases))
      ("data", "", cxxopts::value<std::string>(data_file))
      ("wine-run", "", cxxopts::value<std::string>(wine_run))
      ("windows-build", "", cxxopts::value<std::string>(windows_build))
      ("help", "", cxxopts::value<bool>(out.help));
  // clang-format on
  try {
    auto parsed = spec.parse(argc, argv);
    // Arguments that belong to no option end up here: "q4t-bench linux" is refused, where "--cases
    // linux" was needed.
    if (!parsed.unmatched().empty()) return Invalid(parsed.unmatched().front(), "is not an option");
    // The count tells an option given from one left out; copying without asking would replace the
    // default sizes with an empty list.
    if (parsed.count("users")) o.users = users;
    if (parsed.count("wine-users")) o.wine_users = wine_users;
    if (parsed.count("cases")) {
      auto parts = PartsNamed(cases);
      if (!parts) return parts.error();
      o.parts = *parts;
    }
  } catch (const cxxopts::exceptions::exception& e) {
    // cxxopts throws on an unknown option or an unreadable number; callers get it as an ordinary
    // error instead.
    return Invalid("q4t-bench", e.what());
  }
  if (Status s = AllPositive(o.users, "--users"); !s) return s.error();
  if (Status s = AllPositive(o.wine_users, "--wine-users"); !s) return s.error();
  if (o.runs < 1) return Invalid("--runs", "needs 1 or more");
  // True when exactly one of the two is given. With neither, wine_run stays empty and the Windows
  // part is left out.
  if (wine_run.empty() != windows_build.empty())
    return Invalid("--wine-run", "and --windows-build go together");
  std::error_code ec;
  if (dir.empty()) {
    // On failure temp_directory_path gives an empty path, which would leave a folder relative to
    // the current one, so ec is checked before o.dir is used.
    o.dir = std::filesystem::temp_directory_path(ec) / "q4t-bench";
    if (ec) return Invalid("--dir", "no temporary folder (" + ec.message() + "): name one");
  } else {
    o.dir = dir;
  }
  // Absolute, since the Windows part hands these to Wine from another working folder.
  if (!wine_run.empty()) {
    o.wine_run = std::filesystem::absolute(wine_run, ec);
    o.windows_build = std::filesystem::absolute(windows_build, ec);
    if (ec) return Invalid("--wine-run", ec.message());
  }
  o.data_file = data_file;
  return out;
}

}  // namespace q4t::bench
