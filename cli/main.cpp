// q4t-convert: the conversion of the dialog, from the command line.
#include <string>

#include "cli/json_report.h"
#include "cli/options.h"
#include "cli/revert_command.h"
#include "cli/terminal_front_end.h"
#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/settings_probe.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace q4t;
using namespace q4t::cli;

namespace {

int ExitCodeOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Converted:
    case RunOutcome::DryRun: return kConverted;
    case RunOutcome::EmptyList: return kNothingToConvert;
    case RunOutcome::Cancelled: return kCancelled;
    default: return kAborted;
  }
}

int Finish(const Options& o, const ProbeResult& probe, const RunReport* report, int code,
           unsigned code_page) {
  if (o.json) WriteText(Stream::Out, JsonReport(probe, report, code, code_page));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  InitConsole();
  ParseOutcome parsed = ParseOptions(argc, argv);
  const Options& o = parsed.options;
  if (!parsed.error.empty()) {
    WriteText(Stream::Err, "q4t-convert: " + parsed.error + "\n\n" + HelpText());
    return kUsage;
  }
  if (o.help) {
    WriteText(Stream::Out, HelpText());
    return kConverted;
  }
  if (o.version) {
    WriteText(Stream::Out, "q4t-convert " Q4T_VERSION "\n");
    return kConverted;
  }
  const unsigned code_page = o.code_page ? o.code_page : DefaultAnsiCodePage();
  auto page = CodePage::Get(code_page);
  if (!page) {
    WriteText(Stream::Err, "q4t-convert: " + page.error().detail + "\n");
    return kUsage;
  }
  // Relative FilePath values resolve against FOLDER, as the dialog sees them from its folder.
  std::string why;
  if (!ChangeDirectory(o.folder, why)) {
    WriteText(Stream::Err, "q4t-convert: " + o.folder + ": " + why + "\n");
    return kUsage;
  }
  FileSystemOptions fs_options{code_page, {}};
  for (const auto& [prefix, dir] : o.maps) {
    auto ansi = Utf16ToAnsi(*Utf8ToUtf16(prefix, true), code_page, true);
    fs_options.prefix_map.emplace_back(*ansi, dir);
  }
  auto fs = OpenSystemFileSystem(fs_options);
  if (o.revert) return RunRevertCommand(o, *fs, *page);

  ProbeResult probe = ProbeSettings(*fs, kSettingsFileName, *page);
  if (probe.state != SettingsState::Ready) {
    WriteText(o.json ? Stream::Err : Stream::Out, std::string(StatusText(probe.state)) + "\n");
    return Finish(o, probe, nullptr, kNothingToConvert, code_page);
  }
  if (!o.dry_run && !o.yes && !StdinIsTerminal()) {
    WriteText(Stream::Err, NoTerminalText());
    return Finish(o, probe, nullptr, kUsage, code_page);
  }
  TerminalFrontEnd ui(probe.users, code_page, o.copy_data, o.yes, o.json);
  RunReport report = RunConversion(*fs, probe, *page, ui, RunOptions{o.dry_run});
  if (o.dry_run && !o.json) WriteText(Stream::Out, DryRunText(report, code_page));
  return Finish(o, probe, &report, ExitCodeOf(report.outcome), code_page);
}
