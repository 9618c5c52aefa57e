#include <string>

#include "cli/command_host.h"
#include "cli/command_texts.h"
#include "cli/folder_checks.h"
#include "cli/json_report.h"
#include "cli/options.h"
#include "cli/reporter.h"
#include "cli/revert_command.h"
#include "cli/terminal_front_end.h"
#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/outcome_terms.h"
#include "conversion/settings_probe.h"
#include "platform/text.h"

namespace q4t::cli {

namespace {

int ExitCodeOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Converted:
    case RunOutcome::DryRun: return kConverted;
    case RunOutcome::EmptyList:
    case RunOutcome::NoUserToConvert: return kNothingToConvert;
    case RunOutcome::Cancelled: return kCancelled;
    case RunOutcome::Stopped: return kStopped;
    case RunOutcome::BackupExists:
    case RunOutcome::SettingsChanged:
    case RunOutcome::WriteFailed:
    case RunOutcome::SwitchFailed:
    case RunOutcome::LateChangeNotCarried: return kAborted;
  }
  return kAborted;
}

// An argument as the user typed it, in UTF-8: Windows hands it over in the ANSI code page.
std::string ArgForDisplay(const std::string& arg) {
#ifdef _WIN32
  return AnsiToUtf8ForDisplay(arg, DefaultAnsiCodePage());
#else
  return arg;
#endif
}

// What the advice after the probe's status text says: the file and what to do next.
CliText AdviceFor(SettingsState state) {
  switch (state) {
    case SettingsState::NoSettingsFile: return CliText::NoSettingsFile;
    case SettingsState::AlreadyMultiUser: return CliText::AlreadyMultiUser;
    case SettingsState::NoUsers:
    case SettingsState::Ready: return CliText::NoUsers;
    case SettingsState::PathTooLong: return CliText::PathTooLong;
  }
  return CliText::NoUsers;
}

// Large settings files take a moment to read: a word on the terminal meanwhile.
void SayReading(CommandHost& host, Language language, const std::string& settings_file) {
  if (!host.IsTerminal(Stream::Err)) return;
  auto size = host.FileSize(kSettingsFileName);
  if (!size || *size < (4u << 20)) return;
  host.Write(Stream::Err, Say(language, CliText::Reading, {settings_file}) + "\n");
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
  auto finish = [&](std::string outcome, int code) {
    command.outcome = std::move(outcome);
    command.exit_code = code;
    command.messages = reporter.messages();
    reporter.ClearProgress();
    if (o.json)
      WriteJsonReport(command, code_page, [&](std::string_view piece) { host.Write(Stream::Out, piece); });
    return code;
  };

  if (!parsed.error.empty()) {
    reporter.Tell(parsed.error);
    reporter.Tell(CliText::UsageHint);
    return finish("usage_error", kUsage);
  }
  // With --json the object stays alone on standard output: the text goes beside it.
  if (o.help) {
    reporter.Print(Say(language, CliText::Help));
    return finish("help", kConverted);
  }
  if (o.version) {
    reporter.Print("q4t-convert " Q4T_VERSION "\n");
    return finish("version", kConverted);
  }
  // UTF-16 is no code page of bytes: such a file is read by its byte-order mark, or not at all.
  const bool utf16 = code_page == 1200 || code_page == 1201;
  auto page = CodePage::Get(code_page);
  if (utf16 || !page) {
    reporter.Tell(utf16 ? CliText::Utf16CodePage : CliText::BadCodePage, {std::to_string(code_page)});
    code_page = CodePage::Japanese().id();  // for the report's names; none is read
    return finish("usage_error", kUsage);
  }
  // --map folders are taken from where the command was given, not from FOLDER.
  for (auto& [prefix, dir] : o.maps) {
    auto full = host.FullFolderPath(dir);
    if (!full) {
      reporter.Tell(CliText::MapFolderMissing, {prefix, ArgForDisplay(dir)});
      return finish("usage_error", kUsage);
    }
    dir = *full;
  }
  // Relative FilePath values resolve against FOLDER, as the dialog sees them from its folder.
  std::string why;
  if (!host.EnterFolder(o.folder, why)) {
    reporter.Tell(CliText::FolderMissing, {command.folder, why});
    return finish("folder_not_found", kUsage);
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
    return finish(result.outcome, result.exit_code);
  }

  SayReading(host, language, command.settings_file);
  ProbeResult probe = ProbeSettings(fs, kSettingsFileName, *page);
  command.probe = &probe;
  if (probe.state == SettingsState::NoSettingsFile) {
    if (auto why_unreadable = WhySettingsUnreadable(fs)) {
      reporter.Tell(CliText::SettingsUnreadable, {command.settings_file, *why_unreadable});
      command.probe = nullptr;  // the state is not known: the file was not read
      return finish("settings_unreadable", kAborted);
    }
  }
  if (probe.state != SettingsState::Ready) {
    reporter.Tell(StatusText(probe.state, language));
    reporter.Tell(AdviceFor(probe.state), {command.settings_file});
    return finish("nothing_to_convert", kNothingToConvert);
  }
  // Without a terminal and without --yes the run goes as far as its confirmation, so that a
  // refusal before it is still reported as what it is; there it stops as a usage error.
  TerminalFrontEnd ui(host, probe.users, code_page, o.copy_data, o.yes, host.StdinIsTerminal(), reporter,
                      command.folder);
  RunReport report = RunConversion(fs, probe, *page, ui, RunOptions{o.dry_run, o.code_page != 0});
  command.run = &report;
  if (ui.no_terminal) {
    reporter.Tell(CliText::NoTerminal);
    return finish("no_terminal", kUsage);
  }
  switch (report.outcome) {
    case RunOutcome::DryRun:
      if (!FolderTakesNewFiles(host, reporter, command.folder))
        return finish("folder_not_writable", kAborted);
      reporter.Print(DryRunText(report, code_page, language));
      TellAboutDataFiles(reporter, report, code_page, o.maps);
      break;
    case RunOutcome::Converted: TellAboutDataFiles(reporter, report, code_page, o.maps); break;
    case RunOutcome::Cancelled: reporter.Tell(CliText::Cancelled); break;
    case RunOutcome::Stopped: {
      const std::size_t written = report.converted.size();
      std::size_t files = written;
      for (const WrittenUser& u : report.converted) files += u.data_file.empty() ? 0 : 1;
      if (written == 0)
        reporter.Tell(CliText::StoppedNothingChanged);
      else
        reporter.Tell(CliText::Stopped, {command.settings_file, std::to_string(written),
                                         std::to_string(files - report.existed_before.size())});
      break;
    }
    case RunOutcome::BackupExists:
      reporter.Tell(CliText::BackupExists, {InFolder(command.folder, kBackupFileName)});
      break;
    case RunOutcome::EmptyList:
    case RunOutcome::NoUserToConvert:
    case RunOutcome::SettingsChanged:
    case RunOutcome::WriteFailed:
    case RunOutcome::SwitchFailed:
    case RunOutcome::LateChangeNotCarried: break;  // the box said what happened and what to do
  }
  // A script tells from the exit code alone that some users keep the shared data file.
  if (!report.copy_problems.empty() && report.outcome == RunOutcome::Converted)
    return finish("copies_not_made", kCopiesNotMade);
  if (!report.copy_problems.empty() && report.outcome == RunOutcome::DryRun)
    return finish("dry_run_copies_not_made", kCopiesNotMade);
  return finish(OutcomeName(report.outcome), ExitCodeOf(report.outcome));
}

}  // namespace q4t::cli
