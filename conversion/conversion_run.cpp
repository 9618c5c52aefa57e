#include "conversion/conversion_run.h"

#include <unordered_set>

#include "conversion/messages.h"
#include "conversion/settings_switch.h"
#include "conversion/user_conversion.h"
#include "conversion/user_ids.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace q4t {

namespace {

struct U16Hash {
  std::size_t operator()(const std::u16string& s) const { return std::hash<std::u16string>()(s); }
};

// Reads the list back from the front end, in its order, asking for the count before every pass.
std::vector<std::string> ListedUsers(FrontEnd& ui) {
  std::vector<std::string> users;
  for (int i = 0; i < ui.UserCount(); ++i) users.push_back(ui.UserAt(i));
  return users;
}

// Splits the listed users into those to convert and those skipped, with the reason.
std::vector<std::string> PlanUsers(const std::vector<std::string>& listed, const Profile& settings,
                                   const std::string& settings_path, const CodePage& cp, RunReport& report) {
  std::vector<std::string> to_convert;
  std::unordered_set<std::u16string, U16Hash> seen;
  for (const std::string& id : listed) {
    std::optional<SkipReason> reason = UnsafeIdReason(id, cp);
    if (!reason && !seen.insert(FoldCaseKey(id, cp.id())).second) reason = SkipReason::Duplicate;
    if (!reason && !UserSettingsPath(settings_path, id, cp)) reason = SkipReason::PathTooLong;
    if (!reason && settings.KeyNames(id).empty()) reason = SkipReason::NoKeys;
    if (reason) {
      report.skipped.push_back({id, *reason});
    } else {
      to_convert.push_back(id);
    }
  }
  return to_convert;
}

// What a dry run reports: the files that would be written and the copies that would be tried.
void DescribePlan(FileSystem& fs, const Profile& settings, const std::string& settings_path,
                  const std::vector<std::string>& users, bool copy_data, const CodePage& cp,
                  RunReport& report) {
  for (const std::string& id : users) {
    WrittenUser planned{id, *UserSettingsPath(settings_path, id, cp), ""};
    std::string source = settings.GetString(id, "FilePath", "");
    if (copy_data) {
      auto target = MakeSiblingPath(source, id, "kvt", cp);
      CopyProblem problem{id, source, target ? *target : "", CopyFailure::SourceMissing, ""};
      if (!target) {
        problem.reason = CopyFailure::PathTooLong;
        report.copy_problems.push_back(problem);
      } else if (!SamePath(*target, source)) {
        auto source_there = source.empty() ? Result<bool>(false) : fs.Exists(source);
        auto target_there = fs.Exists(*target);
        if (!source_there.ok() || !*source_there) {
          report.copy_problems.push_back(problem);
        } else if (target_there.ok() && *target_there) {
          problem.reason = CopyFailure::TargetExists;
          report.copy_problems.push_back(problem);
        } else {
          planned.data_file = *target;
        }
      }
    }
    report.converted.push_back(planned);
  }
}

RunReport Stop(RunReport report, RunOutcome outcome) {
  report.outcome = outcome;
  return report;
}

}  // namespace

RunReport RunConversion(FileSystem& fs, const ProbeResult& probe, const CodePage& cp, FrontEnd& ui,
                        const RunOptions& options) {
  RunReport report;
  report.settings_path = probe.settings_path;
  report.backup_path = BackupPath(probe.settings_path);
  auto say = [&](const Message& m) { return options.dry_run ? Answer::Ok : ui.Show(m); };

  if (ui.UserCount() <= 0 || !probe.profile) {
    say(EmptyListMessage());
    return Stop(std::move(report), RunOutcome::EmptyList);
  }
  const Profile& settings = *probe.profile;

  // Checks before anything is touched: the file is still the one the list came from, and the
  // backup name is free (or holds the trace of a switch that was interrupted).
  auto unchanged = fs.ContentEquals(probe.settings_path, probe.Bytes());
  if (!unchanged.ok()) {  // not a change: the file could not be read, and that is what to say
    report.write_errors.push_back(unchanged.error());
    say(SwitchFailedMessage(unchanged.error(), cp.id()));
    return Stop(std::move(report), RunOutcome::SwitchFailed);
  }
  if (!*unchanged) {
    say(SettingsChangedMessage());
    return Stop(std::move(report), RunOutcome::SettingsChanged);
  }
  auto backup_there = fs.Exists(report.backup_path);
  if (backup_there.ok() && *backup_there) {
    auto trace = fs.ContentEquals(report.backup_path, probe.Bytes());
    report.resumed_switch = trace.ok() && *trace;
    if (!report.resumed_switch) {
      say(BackupExistsMessage());
      return Stop(std::move(report), RunOutcome::BackupExists);
    }
  }

  std::vector<std::string> users = PlanUsers(ListedUsers(ui), settings, probe.settings_path, cp, report);
  if (options.dry_run) {
    DescribePlan(fs, settings, probe.settings_path, users, ui.CopyDataChecked(), cp, report);
    return Stop(std::move(report), RunOutcome::DryRun);
  }
  if (ui.Show(ConfirmMessage(report, cp.id())) != Answer::Ok)
    return Stop(std::move(report), RunOutcome::Cancelled);

  int done = 0;
  for (const std::string& id : users) {
    UserOutcome outcome = ConvertUser(fs, settings, probe.settings_path, id, ui.CopyDataChecked(), cp);
    if (outcome.write_error)
      report.write_errors.push_back(*outcome.write_error);
    else
      report.converted.push_back(outcome.written);
    if (outcome.copy_problem) report.copy_problems.push_back(*outcome.copy_problem);
    ui.Progress(++done, static_cast<int>(users.size()));
  }
  if (!report.write_errors.empty()) {
    ui.Show(WriteFailedMessage(report, cp.id()));
    return Stop(std::move(report), RunOutcome::WriteFailed);
  }

  SwitchResult switched = SwitchSettings(fs, probe.settings_path, probe.Bytes(), report.resumed_switch, cp);
  switch (switched.outcome) {
    case SwitchResult::Outcome::Switched:
      if (switched.flush_failed) report.write_errors.push_back(switched.error);
      ui.Show(DoneMessage(report, cp.id()));
      return Stop(std::move(report), RunOutcome::Converted);
    case SwitchResult::Outcome::SettingsChanged:
      ui.Show(SettingsChangedMessage());
      return Stop(std::move(report), RunOutcome::SettingsChanged);
    case SwitchResult::Outcome::BackupExists:
      ui.Show(BackupExistsMessage());
      return Stop(std::move(report), RunOutcome::BackupExists);
    case SwitchResult::Outcome::Failed: break;
  }
  report.write_errors.push_back(switched.error);
  ui.Show(SwitchFailedMessage(switched.error, cp.id()));
  return Stop(std::move(report), RunOutcome::SwitchFailed);
}

}  // namespace q4t
