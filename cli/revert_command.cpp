#include "cli/revert_command.h"

#include "cli/json_report.h"
#include "cli/terminal_front_end.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/revert_run.h"
#include "platform/console.h"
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

// The terminal, except that a confirmation with no terminal to answer it and no --yes is a
// usage error, as it is for a conversion; refusals before it still say what they are.
class RevertFrontEnd : public TerminalFrontEnd {
 public:
  RevertFrontEnd(unsigned code_page, const Options& o, bool can_ask)
      : TerminalFrontEnd({}, code_page, false, o.yes, o.json), can_ask_(can_ask || o.yes) {
    SetProgressLabel("読み込み中");
  }
  Answer Show(const Message& message) override {
    if (message.buttons == BoxButtons::OkCancel && !can_ask_) {
      no_terminal = true;
      return Answer::Cancel;
    }
    return TerminalFrontEnd::Show(message);
  }
  bool no_terminal = false;

 private:
  bool can_ask_;
};

}  // namespace

int RunRevertCommand(const Options& o, FileSystem& fs, const CodePage& code_page) {
  RevertFrontEnd ui(code_page.id(), o, StdinIsTerminal());
  RevertReport report = RunRevert(fs, kSettingsFileName, code_page, ui, RunOptions{o.dry_run});
  int code = ExitCodeOf(report.outcome);
  if (ui.no_terminal) {
    WriteText(Stream::Err, NoTerminalText());
    code = kUsage;
  }
  if (report.outcome == RevertOutcome::DryRun && !o.json)
    WriteText(Stream::Out, RevertDryRunText(report, code_page.id()));
  if (o.json) WriteText(Stream::Out, RevertJsonReport(report, code, code_page.id()));
  return code;
}

}  // namespace q4t::cli
