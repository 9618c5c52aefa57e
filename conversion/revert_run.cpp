#include "conversion/revert_run.h"

#include <optional>
#include <string>
#include <vector>

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "conversion/messages.h"
#include "conversion/revert_plan.h"
#include "conversion/revert_switch.h"
#include "conversion/run_steps.h"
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

// What both ways of going back share: the report, the confirmation and the finish.
class RevertSteps {
 public:
  using Outcome = RevertOutcome;

  RevertSteps(FileSystem& fs, const ProbeResult& probe, const CodePage& code_page, FrontEnd& ui)
      : fs_(fs), probe_(probe), code_page_(code_page), ui_(ui) {
    report_.settings_path = probe.settings_path;
    report_.backup_path = BackupPath(probe.settings_path);
  }

  std::optional<RevertOutcome> Confirm() {
    if (ui_.Show(RevertConfirmMessage(report_, code_page_.id(), ui_.TextLanguage())) != Answer::Ok)
      return RevertOutcome::Cancelled;
    return std::nullopt;
  }

  RevertReport Finish(RevertOutcome outcome, bool show_box) {
    report_.outcome = outcome;
    if (show_box) ui_.Show(RevertOutcomeMessage(report_, code_page_.id(), ui_.TextLanguage()));
    return std::move(report_);
  }

 protected:
  RevertOutcome Failure(Error error, bool switched) {
    report_.error = std::move(error);
    report_.switched = switched;
    return RevertOutcome::Failed;
  }

  FileSystem& fs_;
  const ProbeResult& probe_;  // its profile is the settings file as read
  const CodePage& code_page_;
  FrontEnd& ui_;
  RevertReport report_;
};

// The settings file in multi-user mode: every user's current settings are taken back into the
// former file, which then takes the settings file's place.
class Revert : public RevertSteps {
 public:
  using RevertSteps::RevertSteps;

  // The settings file is the marker and nothing more, and the former file is there, readable,
  // and in single-user mode.
  std::optional<RevertOutcome> Check() {
    if (!probe_.profile) return RevertOutcome::NoSettingsFile;
    report_.marker_extra = MarkerExtra(*probe_.profile);
    if (!report_.marker_extra.empty()) return RevertOutcome::MarkerHoldsMore;
    auto bytes = fs_.ReadFile(report_.backup_path);
    if (!bytes) {
      if (bytes.error().kind == Error::Kind::NotFound) return RevertOutcome::NoBackup;
      report_.error = bytes.error();
      return RevertOutcome::BackupUnreadable;
    }
    backup_.emplace(Profile::Parse(std::move(*bytes), code_page_));
    if (IsMultiUser(*backup_)) return RevertOutcome::BackupMultiUser;
    return std::nullopt;
  }

  // The single-user file, made from the former file in memory, and the name the former file
  // is kept under. A stop asked for while the folder is read, or before the switch, changes
  // nothing; once the switch has begun, it is finished.
  std::optional<RevertOutcome> Plan() {
    auto plan = PlanRevert(Context(), *backup_, *probe_.profile, ui_, report_);
    if (ui_.StopRequested()) return RevertOutcome::Stopped;
    if (!plan) return Failure(plan.error(), false);
    plan_ = std::move(*plan);
    auto kept = FindKeptName(fs_, report_.backup_path, backup_->SourceBytes());
    if (!kept) return Failure(kept.error(), false);
    kept_ = std::move(*kept);
    report_.kept_backup_path = kept_.path;
    return std::nullopt;
  }

  std::optional<RevertOutcome> Confirm() {
    if (std::optional<RevertOutcome> end = RevertSteps::Confirm()) return end;
    if (ui_.StopRequested()) return RevertOutcome::Stopped;
    return std::nullopt;
  }

  RevertOutcome Switch() {
    const int read = static_cast<int>(plan_.backup_sections + plan_.others.size());
    ui_.Progress(ProgressPhase::Switching, read, read);
    RevertSwitchResult result =
        SwitchBack(Context(), kept_, backup_->Serialize(Profile::LineBreaks::File), report_.set_aside,
                   [&] { return ChangedSincePlan(Context(), plan_); });
    switch (result.outcome) {
      case RevertSwitchResult::Outcome::Switched: report_.switched = true; return RevertOutcome::Reverted;
      case RevertSwitchResult::Outcome::FilesChanged:
        report_.changed_files = std::move(result.changed);
        return RevertOutcome::FilesChanged;
      case RevertSwitchResult::Outcome::Failed: break;
    }
    return Failure(*result.error, result.switched);
  }

 private:
  // The revert's context: its settings are the former file, which the plan edits into the
  // single-user file (Check reads it).
  ConversionContext Context() const { return {fs_, code_page_, probe_.settings_path, *backup_}; }

  std::optional<Profile> backup_;
  RevertPlan plan_;
  KeptName kept_;
};

// The settings file in single-user mode. A backup that a KumoTaba.ini.old.N holds too is the
// trace of a revert stopped after its switch: its last steps, setting the per-user files aside
// and freeing the name, are all that is left.
class FinishRevert : public RevertSteps {
 public:
  using RevertSteps::RevertSteps;

  std::optional<RevertOutcome> Check() {
    auto backup = fs_.ReadFile(report_.backup_path);
    if (!backup) return RevertOutcome::NotMultiUser;
    auto kept = FindKeptName(fs_, report_.backup_path, *backup);
    if (!kept || !kept->holds_backup) return RevertOutcome::NotMultiUser;
    backup_bytes_ = std::move(*backup);
    report_.kept_backup_path = kept->path;
    report_.finishing = true;
    return std::nullopt;
  }

  // The per-user files the stopped run had still to move aside: those whose settings the
  // single-user file holds.
  std::optional<RevertOutcome> Plan() {
    const ConversionContext single_user{fs_, code_page_, probe_.settings_path, *probe_.profile};
    if (Status s = PlanSetAsideLeft(single_user, ui_, report_); !s) return Failure(s.error(), true);
    return std::nullopt;
  }

  RevertOutcome Switch() {
    const Profile& single_user = *probe_.profile;
    const std::string& settings_path = probe_.settings_path;
    // A conversion stopped between its link and its rename leaves KumoTaba.ini and the backup
    // as two names of one file. Written afresh first, KumoTaba.ini never shares its file with
    // the kept backup, which KumoTaba's next save would otherwise change too.
    if (single_user.SourceBytes() == backup_bytes_) {
      auto same = fs_.ContentEquals(settings_path, single_user.SourceBytes());
      if (!same.ok() || !*same) return RevertOutcome::NotMultiUser;
      if (Status s = fs_.WriteFileReplace(settings_path, single_user.SourceBytes()); !s)
        return Failure(s.error(), true);
    }
    const int users = static_cast<int>(single_user.SectionNames().size());
    ui_.Progress(ProgressPhase::Switching, users, users);
    if (Status s = SetAsideFiles(fs_, report_.set_aside, SettingsFolder(settings_path, code_page_)); !s)
      return Failure(s.error(), true);
    if (Status s = FreeBackupName(fs_, report_.backup_path, report_.kept_backup_path, code_page_); !s)
      return Failure(s.error(), true);
    report_.switched = true;
    return RevertOutcome::Finished;
  }

 private:
  std::string backup_bytes_;
};

}  // namespace

RevertReport RunRevert(FileSystem& fs, const ProbeResult& probe, const CodePage& code_page, FrontEnd& ui,
                       const RunOptions& options) {
  // A settings file in single-user mode has nothing to go back from; at most a stopped revert's
  // last steps are left to finish.
  if (probe.profile && !IsMultiUser(*probe.profile)) {
    FinishRevert steps(fs, probe, code_page, ui);
    return RunSteps(steps, options);
  }
  Revert steps(fs, probe, code_page, ui);
  return RunSteps(steps, options);
}

}  // namespace q4t
