#include "cli/revert_command.h"

#include "cli/folder_checks.h"
#include "cli/json_report.h"
#include "cli/terminal_front_end.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/revert_run.h"
#include "platform/console.h"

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
    case RevertOutcome::MarkerHoldsMore:
    case RevertOutcome::NoBackup:
    case RevertOutcome::BackupUnreadable:
    case RevertOutcome::BackupMultiUser:
    case RevertOutcome::FilesChanged:
    case RevertOutcome::Failed: return kAborted;
  }
  return kAborted;
}

// The terminal, except that a confirmation with no terminal to answer it and no --yes is a
// usage error, as it is for a conversion; refusals before it still say what they are.
class RevertFrontEnd : public TerminalFrontEnd {
 public:
  RevertFrontEnd(unsigned code_page, const Options& o, bool can_ask, Reporter& reporter,
                 const std::string& folder)
      : TerminalFrontEnd({}, code_page, false, o.yes, reporter, folder), can_ask_(can_ask || o.yes) {
    SetProgressLabel(CliText::ReadingUsers);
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

RevertCommandResult RunRevertCommand(const Options& o, FileSystem& fs, const CodePage& code_page,
                                     Reporter& reporter, const std::string& folder) {
  RevertFrontEnd ui(code_page.id(), o, StdinIsTerminal(), reporter, folder);
  RevertCommandResult result;
  result.report = RunRevert(fs, kSettingsFileName, code_page, ui, RunOptions{o.dry_run});
  const RevertReport& r = result.report;
  result.outcome = RevertOutcomeName(r.outcome);
  result.exit_code = ExitCodeOf(r.outcome);
  const std::string settings_file = InFolder(folder, kSettingsFileName);
  switch (r.outcome) {
    case RevertOutcome::DryRun:
      if (!FolderTakesNewFiles(reporter, folder)) {
        result.outcome = "folder_not_writable";
        result.exit_code = kAborted;
      } else {
        reporter.Print(RevertDryRunText(r, code_page.id()));
      }
      break;
    case RevertOutcome::Cancelled:
      if (ui.no_terminal) {
        reporter.Tell(CliText::NoTerminal, {}, true);
        result.outcome = "no_terminal";
        result.exit_code = kUsage;
      } else {
        reporter.Tell(CliText::Cancelled);
      }
      break;
    case RevertOutcome::NoSettingsFile:
      if (auto why = WhySettingsUnreadable(fs)) {
        reporter.Tell(CliText::SettingsUnreadable, {settings_file, *why});
        result.outcome = "settings_unreadable";
        result.exit_code = kAborted;
      } else {
        reporter.Tell(CliText::NoSettingsFile, {settings_file});
      }
      break;
    case RevertOutcome::NotMultiUser: reporter.Tell(CliText::NotMultiUser, {settings_file}); break;
    case RevertOutcome::NoBackup:
      reporter.Tell(CliText::NoBackupToRevert, {InFolder(folder, kBackupFileName)});
      break;
    case RevertOutcome::Reverted:
    case RevertOutcome::Finished:
    case RevertOutcome::MarkerHoldsMore:
    case RevertOutcome::BackupUnreadable:
    case RevertOutcome::BackupMultiUser:
    case RevertOutcome::FilesChanged:
    case RevertOutcome::Failed: break;  // the box said what happened and what to do
  }
  return result;
}

}  // namespace q4t::cli
