#include "conversion/conversion_run.h"

#include <optional>
#include <string_view>
#include <unordered_set>

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "conversion/messages.h"
#include "conversion/settings_switch.h"
#include "conversion/user_conversion.h"
#include "conversion/user_ids.h"
#include "platform/ascii_case.h"
#include "platform/text.h"
#include "profile/file_encoding.h"

namespace q4t {

namespace {

// The listed users that can be converted; the others go into the report with the reason.
// Which of two IDs equal ignoring case is skipped depends on the order of the file (`in_file`),
// never on the order the front end lists them in. `each_listed` calls its argument with each
// listed ID in list order.
template <class EachListed>
std::vector<std::string> UsersToConvert(const ConversionContext& context,
                                        const std::vector<std::string>& in_file, EachListed each_listed,
                                        RunReport& report) {
  std::vector<std::string> to_convert;
  IdsIgnoringCase ids(in_file, context.code_page);
  each_listed([&](std::string id) {
    std::optional<SkipReason> reason = UnsafeIdReason(id, context.code_page);
    if (!reason && !ids.Take(id)) reason = SkipReason::Duplicate;
    if (!reason && !UserSettingsPath(context, id)) reason = SkipReason::PathTooLong;
    if (!reason && !context.settings.HasKeys(id)) reason = SkipReason::NoKeys;
    if (reason) {
      report.skipped.push_back({std::move(id), *reason});
    } else {
      to_convert.push_back(std::move(id));
    }
  });
  return to_convert;
}

// One user, planned afresh with the copy-data choice of this moment, then carried out (or,
// for a dry run, previewed); the outcome goes into the report.
void ConvertOne(const ConversionContext& context, const std::string& id, bool copy_data, bool dry_run,
                RunReport& report) {
  auto plan = PlanUser(context, id, copy_data);
  if (!plan) {
    report.write_errors.push_back(plan.error());
    return;
  }
  UserOutcome outcome = dry_run ? PreviewUser(context, *plan) : ConvertUser(context, *plan);
  if (outcome.write_error) {
    report.write_errors.push_back(*outcome.write_error);
  } else {
    report.converted.push_back(outcome.written);
    for (std::string& file : outcome.existed_before) report.existed_before.push_back(std::move(file));
  }
  if (outcome.copy_problem) report.copy_problems.push_back(*outcome.copy_problem);
}

// The names of the settings folder that per-user files take already, folded, from one listing.
struct IniNames {
  bool listed = false;  // false when the folder could not be listed: then nothing is known of it
  std::unordered_set<std::u16string> files;    // the .ini files, the settings file left out
  std::unordered_set<std::u16string> folders;  // folders named like .ini files
};

IniNames ListIniNames(const ConversionContext& context) {
  IniNames ini;
  std::vector<std::string> folders;
  auto listed =
      context.fs.ListFiles(SettingsFolderPrefix(context.settings_path, context.code_page), &folders);
  if (!listed) return ini;
  ini.listed = true;
  const unsigned code_page = context.code_page.id();
  const std::string suffix = std::string(".") + kUserSettingsExtension;
  const std::u16string settings = FoldCaseKey(kSettingsFileName, code_page);
  auto named_like_ini = [&](const std::string& name) {
    return name.size() > suffix.size() &&
           EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - suffix.size()),
                                   std::string_view(suffix));
  };
  for (const std::string& name : *listed) {
    if (!named_like_ini(name)) continue;
    std::u16string key = FoldCaseKey(name, code_page);
    if (key != settings) ini.files.insert(std::move(key));
  }
  for (const std::string& name : folders)
    if (named_like_ini(name)) ini.folders.insert(FoldCaseKey(name, code_page));
  return ini;
}

// What carrying out the run will meet, found before it writes anything, as the dry run finds
// it: the copies that will not be made (named in the confirmation) and the per-user files that
// cannot be written (which stop the run). Nothing is kept of the users' files: the run plans
// each user afresh when it converts them.
void Foresee(const ConversionContext& context, const std::vector<std::string>& users, const IniNames& ini,
             FrontEnd& ui, RunReport& report) {
  const std::string suffix = std::string(".") + kUserSettingsExtension;
  for (const std::string& id : users) {
    if (ui.StopRequested()) return;  // the run stops before it writes anything
    const bool copy_data = ui.CopyDataChecked();
    // Without a copy, only a folder of its name keeps a user's file from being written (the
    // name's length was checked with the list), and the listing named every folder: most users
    // need no look at all.
    if (!copy_data && ini.listed &&
        (ini.folders.empty() || !ini.folders.contains(FoldCaseKey(id + suffix, context.code_page.id()))))
      continue;
    auto plan = PlanUser(context, id, copy_data);
    if (!plan) {
      report.write_errors.push_back(plan.error());
      continue;
    }
    UserOutcome seen = PreviewUser(context, *plan);
    if (seen.write_error) report.write_errors.push_back(*seen.write_error);
    if (seen.copy_problem) report.copy_problems.push_back(*seen.copy_problem);
  }
}

// Another program wrote to the settings file after the last comparison, into what is now the
// backup (it held the file open across the rename). The users it added or changed are
// converted from that version as a rerun would convert them: merged into their files, new
// ones created, unsafe IDs skipped with the reason.
void CarryLateChange(const ConversionContext& context, FrontEnd& ui, RunReport& report) {
  LateChange& late = report.late_change;
  late.found = true;
  auto bytes = context.fs.ReadFile(report.backup_path);
  if (!bytes) {
    late.errors.push_back(bytes.error());
    return;
  }
  const Profile later = Profile::Parse(std::move(*bytes), context.code_page);
  const ConversionContext late_context{context.fs, context.code_page, context.settings_path, later};
  const std::vector<std::string> sections = later.SectionNames();
  std::unordered_set<std::string> changed;
  for (const std::string& id : sections)
    if (later.Entries(id) != context.settings.Entries(id)) changed.insert(id);
  if (changed.empty()) return;  // comments or layout only: nothing a user's file holds

  // Every section of the later version takes part in the checks, so that an ID is a duplicate
  // of the same IDs as in a rerun; only the changed ones are carried and named.
  RunReport carried;
  std::vector<std::string> users = UsersToConvert(
      late_context, sections,
      [&sections](auto take) {
        for (const std::string& id : sections) take(id);
      },
      carried);
  for (const SkippedUser& s : carried.skipped)
    if (changed.contains(s.user_id)) late.skipped.push_back(s);
  for (const std::string& id : users)
    if (changed.contains(id)) ConvertOne(late_context, id, ui.CopyDataChecked(), false, carried);
  late.updated = std::move(carried.converted);
  late.errors = std::move(carried.write_errors);
  for (CopyProblem& p : carried.copy_problems) report.copy_problems.push_back(std::move(p));
  if (late.updated.empty()) return;
  if (Status s = context.fs.Barrier(SettingsFolder(context.settings_path, context.code_page)); !s)
    report.write_errors.push_back(s.error());
}

// The per-user files of `users` that are there already, found in the folder's listing: where
// the settings file is the only .ini file, as before a first conversion, no user costs a
// lookup. Each is read once, to tell a stopped run's file from one to merge into. Without the
// listing nothing is named; the run itself still merges and says what fails.
void NoteExistingFiles(const ConversionContext& context, const std::vector<std::string>& users,
                       const IniNames& ini, FrontEnd& ui, RunReport& report) {
  if (ini.files.empty()) return;
  const std::string suffix = std::string(".") + kUserSettingsExtension;
  for (const std::string& id : users) {
    if (!ini.files.contains(FoldCaseKey(id + suffix, context.code_page.id()))) continue;
    // Asked as the run asks it, user by user: the check box of this moment.
    auto plan = PlanUser(context, id, ui.CopyDataChecked());
    auto bytes = plan ? context.fs.ReadFile(plan->settings_file) : Result<std::string>(plan.error());
    if (!bytes) continue;  // what keeps the run from the file, the run itself says
    report.existing_files.push_back(ExistingFileOutcome(context, *plan, std::move(*bytes)));
  }
}

RunReport Stop(RunReport report, RunOutcome outcome) {
  report.outcome = outcome;
  return report;
}

}  // namespace

RunReport RunConversion(FileSystem& fs, const ProbeResult& probe, const CodePage& code_page, FrontEnd& ui,
                        const RunOptions& options) {
  RunReport report;
  report.settings_path = probe.settings_path;
  report.backup_path = BackupPath(probe.settings_path);

  if (ui.UserCount() <= 0 || !probe.profile) {
    ui.Show(EmptyListMessage(ui.TextLanguage()));
    return Stop(std::move(report), RunOutcome::EmptyList);
  }
  const ConversionContext context{fs, code_page, probe.settings_path, *probe.profile};

  // Checks before anything is touched (a dry run says why a run would stop, as the run does): the file is
  // still the one the list came from, and the backup name is free (or holds the trace of a switch that was
  // interrupted).
  auto unchanged = fs.ContentEquals(probe.settings_path, probe.Bytes());
  if (!unchanged.ok()) {  // not a change: the file could not be read, and that is what to say
    report.write_errors.push_back(unchanged.error());
    ui.Show(SwitchFailedMessage(unchanged.error(), code_page.id(), ui.TextLanguage()));
    return Stop(std::move(report), RunOutcome::SwitchFailed);
  }
  if (!*unchanged) {
    ui.Show(SettingsChangedMessage(ui.TextLanguage()));
    return Stop(std::move(report), RunOutcome::SettingsChanged);
  }
  auto backup_there = fs.Exists(report.backup_path);
  if (backup_there.ok() && *backup_there) {
    auto trace = fs.ContentEquals(report.backup_path, probe.Bytes());
    report.resumed_switch = trace.ok() && *trace;
    if (!report.resumed_switch) {
      ui.Show(BackupExistsMessage(ui.TextLanguage()));
      return Stop(std::move(report), RunOutcome::BackupExists);
    }
  }

  report.looks_like_utf8 = !options.code_page_asked && code_page.id() != CodePage::Utf8().id() &&
                           ini::LooksLikeUtf8WithoutMark(probe.Bytes());
  // The list is read back from the front end, in its order, asking for the count before every
  // step, one ID at a time: a copy of the whole list would stand beside the file's own.
  std::vector<std::string> users = UsersToConvert(
      context, probe.users,
      [&ui](auto take) {
        for (int i = 0; i < ui.UserCount(); ++i) take(ui.UserAt(i));
      },
      report);
  if (users.empty()) {  // a switch now would leave every user's settings in the backup only
    ui.Show(NoUserToConvertMessage(report, code_page.id(), ui.TextLanguage()));
    return Stop(std::move(report), RunOutcome::NoUserToConvert);
  }
  const IniNames ini = ListIniNames(context);
  NoteExistingFiles(context, users, ini, ui, report);
  // A stop asked for is obeyed between users and before the switch, where every file written so
  // far is whole and the settings file untouched; the switch, once begun, is finished.
  auto stopped = [&] {
    ui.Show(StoppedMessage(report, code_page.id(), ui.TextLanguage()));
    return Stop(std::move(report), RunOutcome::Stopped);
  };
  if (options.dry_run) {
    for (const std::string& id : users) {
      if (ui.StopRequested()) break;
      ConvertOne(context, id, ui.CopyDataChecked(), true, report);
    }
  } else {
    Foresee(context, users, ini, ui, report);
  }
  if (ui.StopRequested()) {  // nothing written yet: what was looked at so far is no plan
    report.converted = WrittenUsers{};
    report.write_errors.clear();
    report.copy_problems.clear();
    return stopped();
  }
  if (!report.write_errors.empty()) {  // nothing written yet, and the dry run says the same
    ui.Show(WriteFailedMessage(report, code_page.id(), ui.TextLanguage(), /*nothing_written=*/true));
    return Stop(std::move(report), RunOutcome::WriteFailed);
  }
  if (options.dry_run) return Stop(std::move(report), RunOutcome::DryRun);
  ui.Planned(static_cast<int>(users.size()), static_cast<int>(report.skipped.size()));
  if (ui.Show(ConfirmMessage(report, code_page.id(), ui.TextLanguage())) != Answer::Ok)
    return Stop(std::move(report), RunOutcome::Cancelled);
  report.copy_problems.clear();  // the run says which copies it did not make

  int done = 0;
  ui.Progress(ProgressPhase::Writing, done, static_cast<int>(users.size()));
  for (const std::string& id : users) {
    if (ui.StopRequested()) break;
    ConvertOne(context, id, ui.CopyDataChecked(), false, report);
    ui.Progress(ProgressPhase::Writing, ++done, static_cast<int>(users.size()));
  }
  if (!report.write_errors.empty()) {
    ui.Show(WriteFailedMessage(report, code_page.id(), ui.TextLanguage()));
    return Stop(std::move(report), RunOutcome::WriteFailed);
  }
  if (ui.StopRequested()) return stopped();

  ui.Progress(ProgressPhase::Switching, done, static_cast<int>(users.size()));
  SwitchResult switched = SwitchSettings(context, report.resumed_switch);
  switch (switched.outcome) {
    case SwitchResult::Outcome::Switched:
      if (switched.flush_failed) report.write_errors.push_back(switched.error);
      if (switched.backup_unchecked) report.late_change.errors.push_back(*switched.backup_unchecked);
      if (switched.backup_changed) CarryLateChange(context, ui, report);
      if (report.late_change.found && !report.late_change.errors.empty()) {
        ui.Show(LateChangeNotCarriedMessage(report, code_page.id(), ui.TextLanguage()));
        return Stop(std::move(report), RunOutcome::LateChangeNotCarried);
      }
      ui.Show(DoneMessage(report, code_page.id(), ui.TextLanguage()));
      return Stop(std::move(report), RunOutcome::Converted);
    case SwitchResult::Outcome::SettingsChanged:
      ui.Show(SettingsChangedMessage(ui.TextLanguage()));
      return Stop(std::move(report), RunOutcome::SettingsChanged);
    case SwitchResult::Outcome::BackupExists:
      ui.Show(BackupExistsMessage(ui.TextLanguage()));
      return Stop(std::move(report), RunOutcome::BackupExists);
    case SwitchResult::Outcome::Failed: break;
  }
  report.write_errors.push_back(switched.error);
  ui.Show(SwitchFailedMessage(switched.error, code_page.id(), ui.TextLanguage()));
  return Stop(std::move(report), RunOutcome::SwitchFailed);
}

}  // namespace q4t
