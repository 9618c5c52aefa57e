#include "cli/revert_command.h"

#include "cli/folder_checks.h"
#include "cli/json_report.h"
#include "cli/terminal_front_end.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/revert_run.h"
#include "conversion/settings_probe.h"

namespace q4t::cli {

RevertCommandResult RunRevertCommand(const Options& o, CommandHost& host, FileSystem& fs,
                                     const CodePage& code_page, Reporter& reporter,
                                     const std::string& folder) {
  RevertCommandResult result;
  const std::string settings_file = InFolder(folder, kSettingsFileName);
  // A settings file that is there but cannot be read is said to be so, and only that: the run
  // would take it for none.
  if (!fs.CanOpenForReading(kSettingsFileName)) {
    if (auto why = WhySettingsUnreadable(fs)) {
      reporter.Tell(CliText::SettingsUnreadable, {settings_file, *why});
      result.ending = EndingOf(CommandOutcome::SettingsUnreadable);
      return result;
    }
  }
  // A confirmation with no terminal to answer it and no --yes is a usage error, as it is for a
  // conversion; refusals before it still say what they are.
  TerminalFrontEnd ui(host, {}, code_page.id(), false, o.yes, host.StdinIsTerminal(), reporter, folder);
  const ProbeResult probe = ProbeSettings(fs, kSettingsFileName, code_page);
  result.report = RunRevert(fs, probe, code_page, ui, RunOptions{.dry_run = o.dry_run});
  const RevertReport& r = result.report;
  result.ending = EndingOf(r.outcome);
  switch (r.outcome) {
    case RevertOutcome::DryRun:
      if (!FolderTakesNewFiles(host, reporter, folder))
        result.ending = EndingOf(CommandOutcome::FolderNotWritable);
      else
        reporter.Print(RevertDryRunText(r, code_page.id(), reporter.language()));
      break;
    case RevertOutcome::Cancelled:
      if (ui.no_terminal) {
        reporter.Tell(CliText::NoTerminal);
        result.ending = EndingOf(CommandOutcome::NoTerminal);
      } else {
        reporter.Tell(CliText::Cancelled);
      }
      break;
    case RevertOutcome::NoSettingsFile: reporter.Tell(CliText::NoSettingsFile, {settings_file}); break;
    case RevertOutcome::NotMultiUser: reporter.Tell(CliText::NotMultiUser, {settings_file}); break;
    case RevertOutcome::Stopped: reporter.Tell(CliText::StoppedNothingChanged); break;
    case RevertOutcome::NoBackup:
      reporter.Tell(CliText::NoBackupToRevert, {InFolder(folder, kBackupFileName)});
      break;
    // The box names what is wrong; the command line adds which file to mend, and how.
    case RevertOutcome::MarkerHoldsMore: reporter.Tell(CliText::MarkerHoldsMore, {settings_file}); break;
    case RevertOutcome::BackupMultiUser:
      reporter.Tell(CliText::BackupMultiUser, {InFolder(folder, kBackupFileName)});
      break;
    case RevertOutcome::Reverted:
    case RevertOutcome::Finished:
    case RevertOutcome::BackupUnreadable:
    case RevertOutcome::FilesChanged:
    case RevertOutcome::Failed: break;  // the box said what happened and what to do
  }
  return result;
}

}  // namespace q4t::cli
