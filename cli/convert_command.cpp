#include "cli/convert_command.h"

#include <cstdint>

#include "cli/folder_checks.h"
#include "cli/json_report.h"
#include "cli/terminal_front_end.h"
#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/messages.h"
#include "conversion/outcome_terms.h"

namespace q4t::cli {

namespace {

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
void SayReading(CommandHost& host, Reporter& reporter, const std::string& settings_file) {
  if (!host.IsTerminal(Stream::Err)) return;
  auto size = host.FileSize(kSettingsFileName);
  if (!size || *size < (4u << 20)) return;
  host.Write(Stream::Err, Say(reporter.language(), CliText::Reading, {settings_file}) + "\n");
}

}  // namespace

ConvertCommandResult RunConvertCommand(const Options& o, CommandHost& host, FileSystem& fs,
                                       const CodePage& code_page, Reporter& reporter,
                                       const std::string& folder) {
  ConvertCommandResult result;
  const std::string settings_file = InFolder(folder, kSettingsFileName);
  SayReading(host, reporter, settings_file);
  const ProbeResult& probe = result.probe.emplace(ProbeSettings(fs, kSettingsFileName, code_page));
  // A settings file that is there but cannot be read is said to be so, and only that: the probe
  // takes it for none.
  if (probe.state == SettingsState::NoSettingsFile) {
    if (auto why = WhySettingsUnreadable(fs)) {
      reporter.Tell(CliText::SettingsUnreadable, {settings_file, *why});
      result.probe.reset();  // the state is not known: the file was not read
      result.ending = EndingOf(CommandOutcome::SettingsUnreadable);
      return result;
    }
  }
  if (probe.state != SettingsState::Ready) {
    reporter.Tell(StatusText(probe.state, reporter.language()));
    reporter.Tell(AdviceFor(probe.state), {settings_file});
    result.ending = EndingOf(CommandOutcome::NothingToConvert);
    return result;
  }
  // Without a terminal and without --yes the run goes as far as its confirmation, so that a
  // refusal before it is still reported as what it is; there it stops as a usage error.
  TerminalFrontEnd ui(host, probe.users, code_page.id(), o.copy_data, o.yes, host.StdinIsTerminal(), reporter,
                      folder);
  const RunReport& r = result.report.emplace(
      RunConversion(fs, probe, code_page, ui,
                    ConversionOptions{{.dry_run = o.dry_run}, /*code_page_asked=*/o.code_page != 0}));
  result.ending = EndingOf(r.outcome);
  if (ui.no_terminal) {
    reporter.Tell(CliText::NoTerminal);
    result.ending = EndingOf(CommandOutcome::NoTerminal);
    return result;
  }
  switch (r.outcome) {
    case RunOutcome::DryRun:
      if (!FolderTakesNewFiles(host, reporter, folder)) {
        result.ending = EndingOf(CommandOutcome::FolderNotWritable);
        return result;
      }
      reporter.Print(DryRunText(r, code_page.id(), reporter.language()));
      TellAboutDataFiles(reporter, r, code_page.id(), o.maps);
      break;
    case RunOutcome::Converted: TellAboutDataFiles(reporter, r, code_page.id(), o.maps); break;
    case RunOutcome::Cancelled: reporter.Tell(CliText::Cancelled); break;
    case RunOutcome::Stopped: {
      const std::size_t written = r.converted.size();
      std::size_t files = written;
      for (const WrittenUser& u : r.converted) files += u.data_file.empty() ? 0 : 1;
      if (written == 0)
        reporter.Tell(CliText::StoppedNothingChanged);
      else
        reporter.Tell(CliText::Stopped, {settings_file, std::to_string(written),
                                         std::to_string(files - r.existed_before.size())});
      break;
    }
    case RunOutcome::BackupExists:
      reporter.Tell(CliText::BackupExists, {InFolder(folder, kBackupFileName)});
      break;
    case RunOutcome::EmptyList:
    case RunOutcome::NoUserToConvert:
    case RunOutcome::SettingsChanged:
    case RunOutcome::WriteFailed:
    case RunOutcome::SwitchFailed:
    case RunOutcome::LateChangeNotCarried: break;  // the box said what happened and what to do
  }
  // A script tells from the exit code alone that some users keep the shared data file.
  if (!r.copy_problems.empty() && r.outcome == RunOutcome::Converted)
    result.ending = EndingOf(CommandOutcome::CopiesNotMade);
  if (!r.copy_problems.empty() && r.outcome == RunOutcome::DryRun)
    result.ending = EndingOf(CommandOutcome::DryRunCopiesNotMade);
  return result;
}

}  // namespace q4t::cli
