#include <string>

#include "cli/command_host.h"
#include "cli/json_report.h"
#include "cli/options.h"
#include "cli/revert_command.h"
#include "cli/terminal_front_end.h"
#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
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
    case RunOutcome::BackupExists:
    case RunOutcome::SettingsChanged:
    case RunOutcome::WriteFailed:
    case RunOutcome::SwitchFailed:
    case RunOutcome::LateChangeNotCarried: return kAborted;
  }
  return kAborted;
}

// A usage error found once the options are known: said on standard error and, with --json,
// as the object on standard output.
int UsageError(CommandHost& host, const Options& o, const std::string& message) {
  host.Write(Stream::Err, "q4t-convert: " + message + "\n");
  if (o.json) host.Write(Stream::Out, UsageErrorJson(message, kUsage));
  return kUsage;
}

}  // namespace

int RunCommandLine(int argc, char** argv, CommandHost& host) {
  ParseOutcome parsed = ParseOptions(argc, argv);
  const Options& o = parsed.options;
  if (!parsed.error.empty()) {
    host.Write(Stream::Err, "q4t-convert: " + parsed.error + "\n\n" + HelpText());
    if (o.json) host.Write(Stream::Out, UsageErrorJson(parsed.error, kUsage));  // when it was read
    return kUsage;
  }
  if (o.help) {
    host.Write(Stream::Out, HelpText());
    return kConverted;
  }
  if (o.version) {
    host.Write(Stream::Out, "q4t-convert " Q4T_VERSION "\n");
    return kConverted;
  }
  const unsigned code_page = o.code_page ? o.code_page : DefaultAnsiCodePage();
  auto page = CodePage::Get(code_page);
  if (!page) return UsageError(host, o, page.error().detail);
  // Relative FilePath values resolve against FOLDER, as the dialog sees them from its folder.
  std::string why;
  if (!host.EnterFolder(o.folder, why)) return UsageError(host, o, o.folder + ": " + why);
  FileSystemOptions fs_options{code_page, {}};
  for (const auto& [prefix, dir] : o.maps) {
    auto ansi = Utf16ToAnsi(*Utf8ToUtf16(prefix, true), code_page, true);
    fs_options.prefix_map.emplace_back(*ansi, dir);
  }
  FileSystem& fs = host.OpenFileSystem(fs_options);
  if (o.revert) return RunRevertCommand(o, host, fs, *page);

  ProbeResult probe = ProbeSettings(fs, kSettingsFileName, *page);
  if (probe.state != SettingsState::Ready) {
    host.Write(o.json ? Stream::Err : Stream::Out, std::string(StatusText(probe.state)) + "\n");
    if (o.json) host.Write(Stream::Out, JsonReport(probe, nullptr, kNothingToConvert, code_page));
    return kNothingToConvert;
  }
  // Without a terminal and without --yes the run goes as far as its confirmation, so that a
  // refusal before it is still reported as what it is; there it stops as a usage error.
  TerminalFrontEnd ui(host, probe.users, code_page, o.copy_data, o.yes, host.StdinIsTerminal(), o.json);
  RunReport report = RunConversion(fs, probe, *page, ui, RunOptions{o.dry_run, o.code_page != 0});
  int code = ExitCodeOf(report.outcome);
  if (ui.no_terminal) {
    host.Write(Stream::Err, NoTerminalText());
    code = kUsage;
  }
  if (o.dry_run && !o.json) host.Write(Stream::Out, DryRunText(report, code_page));
  if (o.json) host.Write(Stream::Out, JsonReport(probe, &report, code, code_page, ui.no_terminal));
  return code;
}

}  // namespace q4t::cli
