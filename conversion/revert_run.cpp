#include "conversion/revert_run.h"

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "conversion/messages.h"
#include "conversion/revert_plan.h"
#include "conversion/revert_switch.h"
#include "conversion/settings_probe.h"
#include "profile/profile.h"

namespace q4t {

namespace {

// At most this many lines of a marker file are named; the rest are counted.
constexpr std::size_t kExtraLinesNamed = 20;

// The lines of the marker file besides the section "Default" and its "MU": comments, other
// keys and sections, text of any kind, all of which would have nowhere to go.
std::vector<std::string> MarkerExtra(const Profile& marker) {
  Profile::OtherLines other = marker.LinesBesides(kMarkerSection, kMarkerKey, kExtraLinesNamed);
  if (other.more > 0) other.named.push_back("(+" + std::to_string(other.more) + ")");
  return other.named;
}

}  // namespace

RevertReport RunRevert(FileSystem& fs, const std::string& settings_path, const CodePage& code_page,
                       FrontEnd& ui, const RunOptions& options) {
  RevertReport report;
  report.settings_path = settings_path;
  report.backup_path = BackupPath(settings_path);
  auto stop = [&](RevertOutcome outcome) -> RevertReport {
    report.outcome = outcome;
    if (outcome != RevertOutcome::DryRun && outcome != RevertOutcome::Cancelled)
      ui.Show(RevertOutcomeMessage(report, code_page.id(), ui.TextLanguage()));
    return std::move(report);
  };
  auto failed = [&](Error e, bool switched) {
    report.error = std::move(e);
    report.switched = switched;
    return stop(RevertOutcome::Failed);
  };

  auto settings = fs.CanOpenForReading(settings_path)
                      ? fs.ReadFile(settings_path)
                      : Result<std::string>(
                            Error{.kind = Error::Kind::NotFound, .operation = "open", .path = settings_path});
  if (!settings) return stop(RevertOutcome::NoSettingsFile);
  Profile marker = Profile::Parse(std::move(*settings), code_page);

  if (!IsMultiUser(marker)) {
    // Single-user already. A backup that a KumoTaba.ini.old.N holds too is the trace of a
    // revert stopped after its switch: its last step, freeing the name, is all that is left.
    auto backup = fs.ReadFile(report.backup_path);
    auto kept = backup ? FindKeptName(fs, report.backup_path, *backup) : Result<KeptName>(backup.error());
    if (!kept || !kept->holds_backup) return stop(RevertOutcome::NotMultiUser);
    report.kept_backup_path = kept->path;
    report.finishing = true;
    // The per-user files the stopped run had still to move aside: those whose settings the
    // single-user file holds.
    const ConversionContext single_user{fs, code_page, settings_path, marker};
    if (Status s = PlanSetAsideLeft(single_user, ui, report); !s) return failed(s.error(), true);
    if (options.dry_run) return stop(RevertOutcome::DryRun);
    if (ui.Show(RevertConfirmMessage(report, code_page.id(), ui.TextLanguage())) != Answer::Ok)
      return stop(RevertOutcome::Cancelled);
    // A conversion stopped between its link and its rename leaves KumoTaba.ini and the backup
    // as two names of one file. Written afresh first, KumoTaba.ini never shares its file with
    // the kept backup, which KumoTaba's next save would otherwise change too.
    if (marker.SourceBytes() == *backup) {
      auto same = fs.ContentEquals(settings_path, marker.SourceBytes());
      if (!same.ok() || !*same) return stop(RevertOutcome::NotMultiUser);
      if (Status s = fs.WriteFileReplace(settings_path, marker.SourceBytes()); !s)
        return failed(s.error(), true);
    }
    const int users = static_cast<int>(marker.SectionNames().size());
    ui.Progress(ProgressPhase::Switching, users, users);
    if (Status s = SetAsideFiles(fs, report.set_aside, SettingsFolder(settings_path, code_page)); !s)
      return failed(s.error(), true);
    if (Status s = FreeBackupName(fs, report.backup_path, kept->path, code_page); !s)
      return failed(s.error(), true);
    report.switched = true;
    return stop(RevertOutcome::Finished);
  }

  report.marker_extra = MarkerExtra(marker);
  if (!report.marker_extra.empty()) return stop(RevertOutcome::MarkerHoldsMore);
  auto backup_bytes = fs.ReadFile(report.backup_path);
  if (!backup_bytes) {
    if (backup_bytes.error().kind == Error::Kind::NotFound) return stop(RevertOutcome::NoBackup);
    report.error = backup_bytes.error();
    return stop(RevertOutcome::BackupUnreadable);
  }
  Profile backup = Profile::Parse(std::move(*backup_bytes), code_page);
  if (IsMultiUser(backup)) return stop(RevertOutcome::BackupMultiUser);

  const ConversionContext context{fs, code_page, settings_path, backup};
  // A stop asked for while the folder is read, or before the switch, changes nothing; once the
  // switch has begun, it is finished.
  auto plan = PlanRevert(context, backup, marker, ui, report);
  if (ui.StopRequested()) return stop(RevertOutcome::Stopped);
  if (!plan) return failed(plan.error(), false);
  auto kept = FindKeptName(fs, report.backup_path, backup.SourceBytes());
  if (!kept) return failed(kept.error(), false);
  report.kept_backup_path = kept->path;
  if (options.dry_run) return stop(RevertOutcome::DryRun);
  if (ui.Show(RevertConfirmMessage(report, code_page.id(), ui.TextLanguage())) != Answer::Ok)
    return stop(RevertOutcome::Cancelled);
  if (ui.StopRequested()) return stop(RevertOutcome::Stopped);

  const int read = static_cast<int>(plan->backup_sections + plan->others.size());
  ui.Progress(ProgressPhase::Switching, read, read);
  RevertSwitchResult result = SwitchBack(context, *kept, backup.Serialize(Profile::LineBreaks::File),
                                         report.set_aside, [&] { return ChangedSincePlan(context, *plan); });
  switch (result.outcome) {
    case RevertSwitchResult::Outcome::Switched: report.switched = true; return stop(RevertOutcome::Reverted);
    case RevertSwitchResult::Outcome::FilesChanged:
      report.changed_files = std::move(result.changed);
      return stop(RevertOutcome::FilesChanged);
    case RevertSwitchResult::Outcome::Failed: break;
  }
  return failed(*result.error, result.switched);
}

}  // namespace q4t
