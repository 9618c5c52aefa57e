/*
 * Turns the arguments into an Options value or one usage error in the user's language. cxxopts
 * splits the arguments and writes the plain flags straight into Options through references; the
 * code page, folder and path maps are fetched from its result afterwards and checked here. The
 * first problem ends the work, so a caller must look at the error before relying on the options,
 * which may be only partly filled.
 */
#include "cli/options.h"

#include <cxxopts.hpp>
#include <string_view>

#include "cli/command_texts.h"

namespace q4t::cli {

namespace {

// A code page number as given: digits only, no sign, no zero.
bool ParseCodePage(const std::string& text, unsigned& code_page) {
  // The length limit keeps std::stoul from throwing on a number too large for it; five digits can
  // still exceed the range, so "65536" gets past here and fails the last test.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  code_page = static_cast<unsigned>(std::stoul(text));
  return code_page != 0 && code_page <= 65535;
}

// The option cxxopts names in its message ("Option 'x' does not exist"), with its dashes.
std::string OptionNamed(const std::string& what) {
  // cxxopts may quote with characters of several bytes, hence the search by its own constants and
  // the step by size().
  const std::size_t start = what.find(cxxopts::LQUOTE);
  if (start == std::string::npos) return what;
  const std::size_t from = start + cxxopts::LQUOTE.size();
  const std::size_t end = what.find(cxxopts::RQUOTE, from);
  if (end == std::string::npos) return what;
  std::string name = what.substr(from, end - from);
  if (name.starts_with("-")) return name;
  // "y" becomes "-y", "codepage" becomes "--codepage".
  return (name.size() == 1 ? "-" : "--") + name;
}

}  // namespace

ParseOutcome ParseOptions(int argc, char** argv, Language language) {
  ParseOutcome out;
  Options& o = out.options;
  // Looked for ahead of the parse, which throws at the first bad argument: in "--bogus --json" it
  // would never reach the flag.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--json") o.json = true;
  auto say = [language](CliText id, std::initializer_list<std::string> args = {}) {
    return Say(language, id, args);
  };
  // The options, one a line. Their help is the usage text (command_texts.cpp), in the user's
  // language, so cxxopts keeps none.
  cxxopts::Options spec("q4t-convert");
  // clang-format off
  spec.add_options()
      ("copy-data", "", cxxopts::value<bool>(o.copy_data))
      ("revert",    "", cxxopts::value<bool>(o.revert))
      ("dry-run",   "", cxxopts::value<bool>(o.dry_run))
      ("y,yes",     "", cxxopts::value<bool>(o.yes))
      ("json",      "", cxxopts::value<bool>(o.json))
      ("codepage",  "", cxxopts::value<std::string>())
      ("map",       "", cxxopts::value<std::vector<std::string>>())
      ("h,help",    "", cxxopts::value<bool>(o.help))
      ("version",   "", cxxopts::value<bool>(o.version))
      ("folder",    "", cxxopts::value<std::vector<std::string>>());
  // clang-format on
  spec.parse_positional({"folder"});
  try {
    auto parsed = spec.parse(argc, argv);
    // Help and version win over the checks below, but not over an argument that cxxopts itself
    // rejects.
    if (o.help || o.version) return out;
    if (o.revert && o.copy_data) {
      out.error = say(CliText::RevertWithCopyData);
      return out;
    }
    if (parsed.count("codepage")) {
      const std::string& given = parsed["codepage"].as<std::string>();
      if (!ParseCodePage(given, o.code_page)) {
        out.error = say(CliText::BadCodePage, {given});
        return out;
      }
    }
    if (parsed.count("folder")) {
      const auto& folders = parsed["folder"].as<std::vector<std::string>>();
      // The option takes a list so that a second folder arrives here and gets its own message.
      if (folders.size() > 1) {
        out.error = say(CliText::OneFolder);
        return out;
      }
      o.folder = folders.front();
      if (o.folder.empty()) {
        out.error = say(CliText::EmptyFolder);
        return out;
      }
    }
    if (parsed.count("map")) {
      for (const std::string& m : parsed["map"].as<std::vector<std::string>>()) {
        auto at = m.find(":=");
        // Both sides of the first ":=" must be non-empty. "D:=/mnt/d" splits at 1 into "D" and
        // "/mnt/d", and the lone letter then gets its colon back.
        if (at == std::string::npos || at == 0 || at + 2 == m.size()) {
          out.error = say(CliText::BadMap, {m});
          return out;
        }
        // "D:=/mnt/d" maps "D:"; "\\srv\share:=/mnt/s" maps "\\srv\share".
        std::string prefix = m.substr(0, at);
        // "\\:=DIR" (or "/:=DIR") maps the paths rooted without a drive.
        if (prefix.size() == 1 && prefix != "\\" && prefix != "/") prefix += ':';
        o.maps.emplace_back(prefix, m.substr(at + 2));
      }
    }
  } catch (const cxxopts::exceptions::no_such_option& e) {
    out.error = say(CliText::UnknownOption, {OptionNamed(e.what())});
  } catch (const cxxopts::exceptions::missing_argument& e) {
    out.error = say(CliText::MissingValue, {OptionNamed(e.what())});
  } catch (const cxxopts::exceptions::option_requires_argument& e) {
    out.error = say(CliText::MissingValue, {OptionNamed(e.what())});
  } catch (const cxxopts::exceptions::exception& e) {
    // The base class comes last, or it would catch the kinds above.
    out.error = say(CliText::BadOption, {e.what()});
  }
  return out;
}

}  // namespace q4t::cli
