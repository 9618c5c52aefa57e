#include "cli/options.h"

#include <cxxopts.hpp>

namespace q4t::cli {

std::string HelpText() {
  return "使い方: q4t-convert [--copy-data] [--dry-run] [-y|--yes] [--json] [--codepage N]\n"
         "                    [--map X:=DIR]... [FOLDER]\n"
         "        q4t-convert --revert [--dry-run] [-y|--yes] [--json] [--codepage N]\n"
         "                    [--map X:=DIR]... [FOLDER]\n"
         "\n"
         "FOLDER (既定: 現在のフォルダ) の KumoTaba.ini をマルチユーザモードに変換します。\n"
         "Converts KumoTaba.ini in FOLDER (default: the current folder) to multi-user mode:\n"
         "one settings file per user, the former file kept as KumoTaba.ini.old, a fresh\n"
         "KumoTaba.ini holding only the multi-user marker.\n"
         "\n"
         "  --copy-data     give every user a private copy of the data file (USER.kvt)\n"
         "  --revert        back to single-user mode: KumoTaba.ini.old with every user's\n"
         "                  current settings from the per-user files; the former backup is\n"
         "                  kept as KumoTaba.ini.old.N; nothing is deleted\n"
         "                  (マルチユーザモードからシングルユーザモードに戻します)\n"
         "  --dry-run       show what would be done; change nothing\n"
         "  -y, --yes       do not ask for confirmation\n"
         "  --json          print the outcome as one JSON object on standard output\n"
         "  --codepage N    code page of KumoTaba.ini (default: the system's ANSI code page\n"
         "                  on Windows, 932 elsewhere)\n"
         "  --map X:=DIR    follow FilePath values under X: (or \\\\server\\share) in the local\n"
         "                  folder DIR (not on Windows); may be repeated\n"
         "  --help          this text\n"
         "  --version       the version\n"
         "\n"
         "Exit codes: 0 converted (with --dry-run: a conversion is possible),\n"
         "  1 nothing to convert, 2 usage error, 3 aborted with nothing switched,\n"
         "  4 cancelled. With --revert: 0 reverted (with --dry-run: possible),\n"
         "  1 nothing to revert, 2 usage error, 3 refused or stopped, 4 cancelled.\n";
}

std::string NoTerminalText() {
  return "q4t-convert: 確認のための端末がありません。--yes を指定してください (no terminal to confirm on: "
         "use "
         "--yes)\n";
}

ParseOutcome ParseOptions(int argc, char** argv) {
  ParseOutcome out;
  Options& o = out.options;
  cxxopts::Options spec("q4t-convert");
  spec.add_options()("copy-data", "", cxxopts::value<bool>(o.copy_data))(
      "revert", "", cxxopts::value<bool>(o.revert))("dry-run", "", cxxopts::value<bool>(o.dry_run))(
      "y,yes", "", cxxopts::value<bool>(o.yes))("json", "", cxxopts::value<bool>(o.json))(
      "codepage", "", cxxopts::value<unsigned>())("map", "", cxxopts::value<std::vector<std::string>>())(
      "help", "", cxxopts::value<bool>(o.help))("version", "", cxxopts::value<bool>(o.version))(
      "folder", "", cxxopts::value<std::vector<std::string>>());
  spec.parse_positional({"folder"});
  try {
    auto parsed = spec.parse(argc, argv);
    if (o.revert && o.copy_data) {
      out.error = "--revert と --copy-data は同時に指定できません (--revert takes no --copy-data)";
      return out;
    }
    if (parsed.count("codepage")) o.code_page = parsed["codepage"].as<unsigned>();
    if (parsed.count("folder")) {
      const auto& folders = parsed["folder"].as<std::vector<std::string>>();
      if (folders.size() > 1) {
        out.error = "フォルダは一つだけ指定してください (only one FOLDER)";
        return out;
      }
      o.folder = folders.front();
      if (o.folder.empty()) {
        out.error = "フォルダの指定が空です (FOLDER is empty)";
        return out;
      }
    }
    if (parsed.count("map")) {
      for (const std::string& m : parsed["map"].as<std::vector<std::string>>()) {
        auto at = m.find(":=");
        if (at == std::string::npos || at == 0 || at + 2 == m.size()) {
          out.error = "--map は X:=DIR の形で指定してください: " + m;
          return out;
        }
        // "D:=/mnt/d" maps "D:"; "\\srv\share:=/mnt/s" maps "\\srv\share".
        std::string prefix = m.substr(0, at);
        if (prefix.size() == 1) prefix += ':';
        o.maps.emplace_back(prefix, m.substr(at + 2));
      }
    }
  } catch (const cxxopts::exceptions::exception& e) {
    out.error = e.what();
  }
  return out;
}

}  // namespace q4t::cli
