#include <string>

#include "cli/command_host.h"
#include "cli/command_outcomes.h"
#include "cli/command_texts.h"
#include "cli/convert_command.h"
#include "cli/json_report.h"
#include "cli/options.h"
#include "cli/reporter.h"
#include "cli/revert_command.h"
#include "conversion/installation_names.h"
#include "platform/text.h"

namespace q4t::cli {

namespace {

// An argument as the user typed it, in UTF-8: Windows hands it over in the ANSI code page.
std::string ArgForDisplay(const std::string& arg) {
#ifdef _WIN32
  return AnsiToUtf8ForDisplay(arg, DefaultAnsiCodePage());
#else
  return arg;
#endif
}

}  // namespace

int RunCommandLine(int argc, char** argv, CommandHost& host) {
  const Language language = ChooseLanguage();
  ParseOutcome parsed = ParseOptions(argc, argv, language);
  Options& o = parsed.options;
  Reporter reporter(host, language, o.json);
  CommandReport command;
  command.language = language;
  command.revert = o.revert;
  command.folder = ArgForDisplay(o.folder);
  command.settings_file = InFolder(command.folder, kSettingsFileName);
  unsigned code_page = o.code_page ? o.code_page : DefaultAnsiCodePage();
  auto finish = [&](Ending ending) {
    command.outcome = ending.outcome;
    command.exit_code = ending.exit_code;
    command.messages = reporter.messages();
    reporter.ClearProgress();
    if (o.json)
      WriteJsonReport(command, code_page, [&](std::string_view piece) { host.Write(Stream::Out, piece); });
    return ending.exit_code;
  };

  if (!parsed.error.empty()) {
    reporter.Tell(parsed.error);
    reporter.Tell(CliText::UsageHint);
    return finish(EndingOf(CommandOutcome::UsageError));
  }
  // With --json the object stays alone on standard output: the text goes beside it.
  if (o.help) {
    reporter.Print(Say(language, CliText::Help));
    return finish(EndingOf(CommandOutcome::Help));
  }
  if (o.version) {
    reporter.Print("q4t-convert " Q4T_VERSION "\n");
    return finish(EndingOf(CommandOutcome::Version));
  }
  // UTF-16 is no code page of bytes: such a file is read by its byte-order mark, or not at all.
  const bool utf16 = code_page == 1200 || code_page == 1201;
  auto page = CodePage::Get(code_page);
  if (utf16 || !page) {
    reporter.Tell(utf16 ? CliText::Utf16CodePage : CliText::BadCodePage, {std::to_string(code_page)});
    code_page = CodePage::Japanese().id();  // for the report's names; none is read
    return finish(EndingOf(CommandOutcome::UsageError));
  }
  // --map folders are taken from where the command was given, not from FOLDER.
  for (auto& [prefix, dir] : o.maps) {
    auto full = host.FullFolderPath(dir);
    if (!full) {
      reporter.Tell(CliText::MapFolderMissing, {prefix, ArgForDisplay(dir)});
      return finish(EndingOf(CommandOutcome::UsageError));
    }
    dir = *full;
  }
  // Relative FilePath values resolve against FOLDER, as the dialog sees them from its folder.
  if (Status entered = host.EnterFolder(o.folder); !entered) {
    reporter.Tell(CliText::FolderMissing, {command.folder, entered.error().detail});
    return finish(EndingOf(CommandOutcome::FolderNotFound));
  }
  command.folder = host.FolderForDisplay();
  command.settings_file = InFolder(command.folder, kSettingsFileName);
  FileSystemOptions fs_options{code_page, {}, /*rooted_paths_are_local=*/false};
  for (const auto& [prefix, dir] : o.maps) {
    auto ansi = Utf16ToAnsi(*Utf8ToUtf16(prefix, true), code_page, true);
    fs_options.prefix_map.emplace_back(*ansi, dir);
  }
  FileSystem& fs = host.OpenFileSystem(fs_options);
  // From here on Ctrl+C is noted and the run stops where it leaves every file whole (the
  // confirmation's question lets it end the process as usual: nothing is written before it).
  host.WatchStopRequests(true);
  if (o.revert) {
    RevertCommandResult result = RunRevertCommand(o, host, fs, *page, reporter, command.folder);
    command.revert_report = &result.report;
    return finish(result.ending);
  }
  ConvertCommandResult result = RunConvertCommand(o, host, fs, *page, reporter, command.folder);
  command.probe = result.probe ? &*result.probe : nullptr;
  command.run = result.report ? &*result.report : nullptr;
  return finish(result.ending);
}

}  // namespace q4t::cli
