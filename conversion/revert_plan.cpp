#include "conversion/revert_plan.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "conversion/installation_names.h"
#include "conversion/user_conversion.h"
#include "conversion/user_ids.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace q4t {

namespace {

struct U16Hash {
  std::size_t operator()(const std::u16string& s) const { return std::hash<std::u16string>()(s); }
};
using FoldSet = std::unordered_set<std::u16string, U16Hash>;

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

// The marker is the mode, not a user's setting: it stays as the backup has it, so the file
// written is in single-user mode whatever a per-user file Default.ini holds.
bool IsMarker(std::string_view section, std::string_view key) {
  return SameIgnoringAsciiCase(section, kMarkerSection) && SameIgnoringAsciiCase(key, kMarkerKey);
}

std::string UserFileSuffix() { return std::string(".") + kUserSettingsExtension; }

std::string FolderOf(const ConversionContext& context) {
  DriveDir dd = SplitDriveDir(context.settings_path, context.code_page);
  return dd.drive + dd.dir;
}

// Whether a FilePath value names the per-user data copy "<id>.kvt" that a conversion makes.
bool NamesDataCopy(const std::string& value, const std::string& user_id, const CodePage& code_page) {
  DriveDir dd = SplitDriveDir(value, code_page);
  std::string_view name = std::string_view(value).substr(dd.drive.size() + dd.dir.size());
  return FoldCaseKey(name, code_page.id()) == FoldCaseKey(user_id + "." + kUserDataExtension, code_page.id());
}

// The .ini files of the folder that are neither the settings file nor the file of a user of
// the backup, sorted the way the dialog sorts its list.
Result<std::vector<std::string>> OtherIniFiles(const ConversionContext& context) {
  const unsigned code_page = context.code_page.id();
  auto names = context.fs.ListFiles(FolderOf(context));
  if (!names) return names.error();
  FoldSet backup_users;
  for (const std::string& id : context.settings.SectionNames())
    backup_users.insert(FoldCaseKey(id, code_page));
  const std::u16string settings = FoldCaseKey(kSettingsFileName, code_page);
  const std::u16string suffix = FoldCaseKey(UserFileSuffix(), code_page);
  std::vector<std::pair<std::u16string, std::string>> keyed;
  for (std::string& name : *names) {
    std::u16string key = FoldCaseKey(name, code_page);
    if (key == settings || !key.ends_with(suffix)) continue;
    if (backup_users.contains(key.substr(0, key.size() - suffix.size()))) continue;
    keyed.emplace_back(std::move(key), std::move(name));
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> sorted;
  for (auto& [key, name] : keyed) sorted.push_back(std::move(name));
  return sorted;
}

// Makes the section `user_id` of `file` hold what the same section of `user_file` holds: keys
// gone since are removed, changed and new values written. Lines that need no change keep
// their bytes. Answers whether anything changed.
bool CarryBack(Profile& file, const std::string& user_id, const Profile& user_file) {
  bool changed = false;
  for (const std::string& key : file.KeyNames(user_id)) {
    if (IsMarker(user_id, key) || user_file.Value(user_id, key)) continue;
    file.RemoveKey(user_id, key);
    changed = true;
  }
  for (const auto& [key, value] : user_file.Entries(user_id)) {
    if (IsMarker(user_id, key) || file.Value(user_id, key) == value) continue;
    SetValueExactly(file, user_id, key, value);
    changed = true;
  }
  return changed;
}

class Planner {
 public:
  Planner(const ConversionContext& context, RevertReport& report, RevertPlan& plan)
      : context_(context), report_(report), plan_(plan) {}

  void PlanUserOfBackup(const std::string& id, FoldSet& seen);
  void PlanOtherFile(const std::string& name, FoldSet& seen);

 private:
  // Reads a per-user file and watches it; nullopt (with `error` set) when it cannot be read.
  std::optional<Profile> Read(const std::string& path, Error& error);
  void NoteDataCopy(const std::string& id, const Profile& user_file) {
    auto now = user_file.Value(id, kFilePathKey);
    if (now && now != context_.settings.Value(id, kFilePathKey) &&
        NamesDataCopy(*now, id, context_.code_page))
      report_.data_copies.push_back({id, *now});
  }
  std::u16string Fold(const std::string& name) const { return FoldCaseKey(name, context_.code_page.id()); }

  const ConversionContext& context_;
  RevertReport& report_;
  RevertPlan& plan_;
};

std::optional<Profile> Planner::Read(const std::string& path, Error& error) {
  auto bytes = context_.fs.ReadFile(path);
  if (!bytes) {
    error = bytes.error();
    // A missing file is watched too: one that appears before the switch is a change.
    if (error.kind == Error::Kind::NotFound) plan_.watched.push_back({path, std::nullopt});
    return std::nullopt;
  }
  plan_.watched.push_back({path, *bytes});
  return Profile::Parse(std::move(*bytes), context_.code_page);
}

void Planner::PlanUserOfBackup(const std::string& id, FoldSet& seen) {
  // The IDs a conversion skips got no file of their own; their settings are in the backup.
  std::optional<SkipReason> skip = UnsafeIdReason(id, context_.code_page);
  if (!skip && !seen.insert(Fold(id)).second) skip = SkipReason::Duplicate;
  auto path = skip ? Result<std::string>(Error{}) : UserSettingsPath(context_, id);
  if (!skip && !path) skip = SkipReason::PathTooLong;
  if (skip) {
    report_.kept.push_back({id, KeptReason::NotConverted, skip, ""});
    return;
  }
  Error error;
  std::optional<Profile> user_file = Read(*path, error);
  if (!user_file) {
    // A section without keys got no file either, and has nothing to lose.
    const bool missing = error.kind == Error::Kind::NotFound;
    if (missing && context_.settings.KeyNames(id).empty()) return;
    report_.kept.push_back({id, missing ? KeptReason::NoUserFile : KeptReason::Unreadable, std::nullopt,
                            missing ? "" : error.detail});
    return;
  }
  if (!user_file->HasSection(id)) {
    report_.kept.push_back({id, KeptReason::NoSection, std::nullopt, ""});
    return;
  }
  bool changed = CarryBack(plan_.single_user, id, *user_file);
  report_.reverted.push_back({id, *path, false, changed});
  NoteDataCopy(id, *user_file);
}

// A user created in multi-user mode has a file "<id>.ini" whose only section is "<id>".
void Planner::PlanOtherFile(const std::string& name, FoldSet& seen) {
  const std::string path = FolderOf(context_) + name;
  const std::string stem = name.substr(0, name.size() - UserFileSuffix().size());
  Error error;
  std::optional<Profile> user_file = Read(path, error);
  auto leave = [&](LeftAloneReason reason, std::string detail = "") {
    report_.left_alone.push_back({path, reason, std::move(detail)});
  };
  if (!user_file) return leave(LeftAloneReason::Unreadable, error.detail);
  std::vector<std::string> sections = user_file->SectionNames();
  if (sections.size() != 1) return leave(LeftAloneReason::NotOneSection);
  const std::string& id = sections.front();
  if (Fold(id) != Fold(stem)) return leave(LeftAloneReason::OtherName);
  if (UnsafeIdReason(id, context_.code_page)) return leave(LeftAloneReason::UnsafeId);
  if (!seen.insert(Fold(id)).second) return leave(LeftAloneReason::SameUserAgain);
  auto entries = user_file->Entries(id);
  if (entries.empty()) return leave(LeftAloneReason::NoKeys);
  for (const auto& [key, value] : entries)
    if (!IsMarker(id, key)) SetValueExactly(plan_.single_user, id, key, value);
  report_.reverted.push_back({id, path, true, true});
  NoteDataCopy(id, *user_file);
}

}  // namespace

Result<RevertPlan> PlanRevert(const ConversionContext& context, const Profile& marker, FrontEnd& ui,
                              RevertReport& report) {
  const Profile& backup = context.settings;
  RevertPlan plan{Profile::Parse(std::string(backup.SourceBytes()), context.code_page), {}, {}};
  plan.watched.push_back({context.settings_path, std::string(marker.SourceBytes())});
  plan.watched.push_back({report.backup_path, std::string(backup.SourceBytes())});

  auto others = OtherIniFiles(context);
  if (!others) return others.error();
  plan.others = *others;

  Planner planner(context, report, plan);
  const std::vector<std::string> users = backup.SectionNames();
  const int total = static_cast<int>(users.size() + plan.others.size());
  int done = 0;
  FoldSet seen;
  for (const std::string& id : users) {
    planner.PlanUserOfBackup(id, seen);
    ui.Progress(++done, total);
  }
  for (const std::string& name : plan.others) {
    planner.PlanOtherFile(name, seen);
    ui.Progress(++done, total);
  }
  return plan;
}

std::vector<std::string> ChangedSincePlan(const ConversionContext& context, const RevertPlan& plan) {
  std::vector<std::string> changed;
  for (const WatchedFile& file : plan.watched) {
    bool same = false;
    if (file.bytes) {
      auto equal = context.fs.ContentEquals(file.path, *file.bytes);
      same = equal.ok() && *equal;
    } else {
      auto there = context.fs.Exists(file.path);
      same = there.ok() && !*there;
    }
    if (!same) changed.push_back(file.path);
  }
  const std::string folder = FolderOf(context);
  auto others = OtherIniFiles(context);
  if (!others) {
    changed.push_back(folder);
    return changed;
  }
  std::set<std::string> before(plan.others.begin(), plan.others.end());
  for (const std::string& name : *others)
    if (!before.contains(name)) changed.push_back(folder + name);
  return changed;
}

}  // namespace q4t
