// q4t-convert: the conversion of the dialog, from the command line.
#include <string>

#include "cli/json_report.h"
#include "cli/options.h"
#include "cli/revert_command.h"
#include "cli/terminal_front_end.h"
#include "conversion/conversion_run.h"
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

void PrintPlan(const RunReport& plan, unsigned cp) {
  auto show = [cp](const std::string& s) { return AnsiToUtf8ForDisplay(s, cp); };
  std::string text = "変換の予定 (何も変更していません):\n";
  for (const WrittenUser& u : plan.converted) {
    text += "  " + show(u.user_id) + " → " + show(u.settings_file);
    if (!u.data_file.empty()) text += " , " + show(u.data_file);
    text += "\n";
  }
  for (const SkippedUser& s : plan.skipped)
    text += "  変換しない: " + show(s.user_id) + " (" + SkipReasonText(s.reason) + ")\n";
  for (const CopyProblem& p : plan.copy_problems)
    text += "  複製しない: " + show(p.user_id) + " : " + show(p.source) + " (" + CopyFailureText(p.reason) +
            ")\n";
  text += "  " + show(plan.settings_path) + " → " + show(plan.backup_path) + "\n";
  WriteText(Stream::Out, text);
}

int Finish(const Options& o, const ProbeResult& probe, const RunReport* report, int code, unsigned cp) {
  if (o.json) WriteText(Stream::Out, JsonReport(probe, report, code, cp));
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
  unsigned cp_id = o.code_page ? o.code_page : DefaultAnsiCodePage();
  auto cp = CodePage::Get(cp_id);
  if (!cp) {
    WriteText(Stream::Err, "q4t-convert: " + cp.error().detail + "\n");
    return kUsage;
  }
  // Relative FilePath values resolve against FOLDER, as the dialog sees them from its folder.
  std::string why;
  if (!ChangeDirectory(o.folder, why)) {
    WriteText(Stream::Err, "q4t-convert: " + o.folder + ": " + why + "\n");
    return kUsage;
  }
  FileSystemOptions fs_options{cp_id, {}};
  for (const auto& [prefix, dir] : o.maps) {
    auto ansi = Utf16ToAnsi(*Utf8ToUtf16(prefix, true), cp_id, true);
    fs_options.prefix_map.emplace_back(*ansi, dir);
  }
  auto fs = OpenSystemFileSystem(fs_options);
  if (o.revert) return RunRevertCommand(o, *fs, *cp);

  ProbeResult probe = ProbeSettings(*fs, kSettingsFileName, *cp);
  if (probe.state != SettingsState::Ready) {
    WriteText(o.json ? Stream::Err : Stream::Out, std::string(StatusText(probe.state)) + "\n");
    return Finish(o, probe, nullptr, kNothingToConvert, cp_id);
  }
  if (!o.dry_run && !o.yes && !StdinIsTerminal()) {
    WriteText(Stream::Err,
              "q4t-convert: 確認のための端末がありません。--yes を指定してください "
              "(no terminal to confirm on: use --yes)\n");
    return Finish(o, probe, nullptr, kUsage, cp_id);
  }
  TerminalFrontEnd ui(probe.users, cp_id, o.copy_data, o.yes, o.json);
  RunReport report = RunConversion(*fs, probe, *cp, ui, RunOptions{o.dry_run});
  if (o.dry_run && !o.json) PrintPlan(report, cp_id);
  return Finish(o, probe, &report, ExitCodeOf(report.outcome), cp_id);
}
