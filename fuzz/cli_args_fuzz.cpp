// The command line of q4t-convert: any arguments are parsed or refused with a message, never a
// crash; and options that parsed, written out again as arguments, parse to the same options.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "fuzz/check.h"
#include "fuzz/input.h"

namespace {

using q4t::cli::Options;

bool Same(const Options& a, const Options& b) {
  return a.copy_data == b.copy_data && a.dry_run == b.dry_run && a.yes == b.yes && a.json == b.json &&
         a.code_page == b.code_page && a.maps == b.maps && a.folder == b.folder && a.help == b.help &&
         a.version == b.version;
}

std::vector<std::string> Written(const Options& o) {
  std::vector<std::string> args = {"q4t-convert"};
  if (o.copy_data) args.push_back("--copy-data");
  if (o.dry_run) args.push_back("--dry-run");
  if (o.yes) args.push_back("--yes");
  if (o.json) args.push_back("--json");
  if (o.help) args.push_back("--help");
  if (o.version) args.push_back("--version");
  if (o.code_page) args.push_back("--codepage=" + std::to_string(o.code_page));
  for (const auto& [prefix, dir] : o.maps) {
    // The "--map=value" form takes no line break in the value, and a value of its own must
    // not start with '-': each is written in the form that can carry it.
    const std::string value = prefix + ":=" + dir;
    if (value.find_first_of("\r\n") == std::string::npos)
      args.push_back("--map=" + value);
    else
      args.insert(args.end(), {"--map", value});
  }
  args.push_back("--");
  args.push_back(o.folder);
  return args;
}

q4t::cli::ParseOutcome Parse(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return q4t::cli::ParseOptions(static_cast<int>(args.size()), argv.data(), q4t::cli::Language::Japanese);
}

std::string Shown(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + q4t::fuzz::Escape(a) + "] ";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  q4t::fuzz::Input in(data, size);
  std::vector<std::string> args = {"q4t-convert"};
  while (!in.empty() && args.size() < 64) args.push_back(in.Part(std::string(1, '\0')));

  const q4t::cli::ParseOutcome first = Parse(args);
  if (!first.error.empty()) return 0;
  const Options& o = first.options;
  FUZZ_CHECK(!o.folder.empty(), Shown(args));
  for (const auto& [prefix, dir] : o.maps) FUZZ_CHECK(!prefix.empty() && !dir.empty(), Shown(args));
  const std::vector<std::string> again_args = Written(o);
  const q4t::cli::ParseOutcome again = Parse(again_args);
  FUZZ_CHECK(again.error.empty(), Shown(args) + " -> " + Shown(again_args) + ": " + again.error);
  FUZZ_CHECK(Same(again.options, o), Shown(args) + " -> " + Shown(again_args));
  return 0;
}
