#include "cli/revert_command.h"

#include "cli/json_report.h"
#include "cli/terminal_front_end.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/revert_run.h"
#include "platform/text.h"

namespace q4t::cli {

namespace {

int ExitCodeOf(RevertOutcome outcome) {
  switch (outcome) {
    case RevertOutcome::Reverted:
    case RevertOutcome::Finished:
    case RevertOutcome::DryRun: return kConverted;
    case RevertOutcome::NoSettingsFile:
    case RevertOutcome::NotMultiUser: return kNothingToConvert;
    case RevertOutcome::Cancelled: return kCancelled;
    default: return kAborted;
  }
}

}  // namespace

int RunRevertCommand(const Options& o, CommandHost& host, FileSystem& fs, const CodePage& code_page) {
  // A confirmation with no terminal to answer it and no --yes is a usage error, as it is for a
  // conversion; refusals before it still say what they are.
  TerminalFrontEnd ui(host, {}, code_page.id(), false, o.yes, host.StdinIsTerminal(), o.json);
  ui.SetProgressLabel("読み込み中");
  RevertReport report = RunRevert(fs, kSettingsFileName, code_page, ui, RunOptions{o.dry_run});
  int code = ExitCodeOf(report.outcome);
  if (ui.no_terminal) {
    host.Write(Stream::Err, NoTerminalText());
    code = kUsage;
  }
  if (report.outcome == RevertOutcome::DryRun && !o.json)
    host.Write(Stream::Out, RevertDryRunText(report, code_page.id()));
  if (o.json) host.Write(Stream::Out, RevertJsonReport(report, code, code_page.id(), ui.no_terminal));
  return code;
}

}  // namespace q4t::cli
