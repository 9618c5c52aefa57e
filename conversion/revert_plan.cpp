#include "conversion/revert_plan.h"

#include <algorithm>
#include <unordered_set>

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "conversion/settings_probe.h"
#include "conversion/user_conversion.h"
#include "conversion/user_ids.h"
#include "platform/ascii_case.h"
#include "platform/path_rules.h"
#include "platform/text.h"
#include "profile/file_encoding.h"
#include "profile/new_file.h"

namespace q4t {

namespace {

struct U16Hash {
  std::size_t operator()(const std::u16string& s) const { return std::hash<std::u16string>()(s); }
};
using FoldSet = std::unordered_set<std::u16string, U16Hash>;

std::string UserFileSuffix() { return std::string(".") + kUserSettingsExtension; }

// Whether a FilePath value names the per-user data copy "<id>.kvt" that a conversion makes.
bool NamesDataCopy(const std::string& value, const std::string& user_id, const CodePage& code_page) {
  DriveDir dd = SplitDriveDir(value, code_page);
  std::string_view name = std::string_view(value).substr(dd.drive.size() + dd.dir.size());
  return FoldCaseKey(name, code_page.id()) == FoldCaseKey(user_id + "." + kUserDataExtension, code_page.id());
}

// The .ini files among `names` that are neither the settings file nor the file of a user of
// the backup, sorted the way the dialog sorts its list.
// `backup_sections`: how many sections the backup had as read; the plan appends the users
// created in multi-user mode after them, and those do not count as users of the backup.
std::vector<std::string> OtherIniFiles(const ConversionContext& context, std::size_t backup_sections,
                                       std::vector<std::string> names) {
  const unsigned code_page = context.code_page.id();
  const std::u16string settings = FoldCaseKey(kSettingsFileName, code_page);
  const std::u16string suffix = FoldCaseKey(UserFileSuffix(), code_page);
  std::vector<std::pair<std::u16string, std::string>> keyed;
  for (std::string& name : names) {
    std::u16string key = FoldCaseKey(name, code_page);
    if (key != settings && key.ends_with(suffix)) keyed.emplace_back(std::move(key), std::move(name));
  }
  // The backup's users are folded only when there is a file to hold them against: after the
  // plan, the names listed again rarely hold a new .ini file.
  if (keyed.empty()) return {};
  // A name that is a backup user's in other letter case stays: where names keep their case, it
  // is another file beside the user's (a disk that ignores case lists the user's file once, and
  // PlanOtherFile knows it for the user's own).
  FoldSet backup_users;
  std::unordered_set<std::string> own_names;
  const std::vector<std::string> sections = context.settings.SectionNames();
  for (std::size_t i = 0; i < backup_sections && i < sections.size(); ++i) {
    backup_users.insert(FoldCaseKey(sections[i], code_page));
    own_names.insert(sections[i] + UserFileSuffix());
  }
  std::erase_if(keyed, [&](const auto& entry) {
    const std::u16string& key = entry.first;
    return backup_users.contains(key.substr(0, key.size() - suffix.size())) &&
           own_names.contains(entry.second);
  });
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> sorted;
  for (auto& [key, name] : keyed) sorted.push_back(std::move(name));
  return sorted;
}

// Makes the section `user_id` of `file` hold what `now`, the same section of the user's file,
// holds: keys gone since are removed, changed and new values written. Lines that need no change
// keep their bytes. `before` is that section of `file` before any edit. Answers whether
// anything changed.
bool CarryBack(Profile& file, const std::string& user_id, const SectionEntries& before,
               const SectionEntries& now) {
  // Both sections as read answer every question (a section that a lookup names otherwise, which
  // no convertible ID's is, answers through lookups of its own); the edits are made afterwards,
  // from copies, since an edit may move what the views point at. Most users keep their keys in
  // the order the conversion wrote them: as long as both lists name the same keys in turn, each
  // key's counterpart is the entry at the same place, and no lookup is needed.
  const auto& was = before.list();
  const auto& is = now.list();
  std::size_t in_turn = 0;
  if (before.EachNameOnce() && now.EachNameOnce())
    while (in_turn < was.size() && in_turn < is.size() && was[in_turn].first == is[in_turn].first) ++in_turn;
  std::vector<std::string> gone;
  for (std::size_t i = in_turn; i < was.size(); ++i)
    if (!IsMarkerKey(user_id, was[i].first) && !now.Find(was[i].first) && before.Find(was[i].first))
      gone.emplace_back(was[i].first);
  std::vector<std::pair<std::string, std::string>> set;
  for (std::size_t i = 0; i < is.size(); ++i) {
    const std::string_view key = is[i].first, value = is[i].second;
    const std::optional<std::string_view> earlier =
        i < in_turn ? std::optional<std::string_view>(was[i].second) : before.Find(key);
    if (IsMarkerKey(user_id, key) || earlier == value) continue;
    // A key listed twice carries its first value both times: written once, it reads back.
    if (std::any_of(set.begin(), set.end(), [&](const auto& e) { return now.SameKey(e.first, key); }))
      continue;
    set.emplace_back(key, value);
  }
  for (const std::string& key : gone) file.RemoveKey(user_id, key);
  for (const auto& [key, value] : set) SetValueExactly(file, before, key, value);
  return !gone.empty() || !set.empty();
}

// CarryBack for a former file or a per-user file with a byte-order mark: names and values are
// taken as each file stores them and recoded into the former file's encoding, so that a
// character one holds and the code page lacks is neither turned into '?' on the way nor
// written where it becomes another. A key whose name or value the former file cannot hold
// keeps the former value and goes into `not_held`, in the code page. A `file` without the
// user's section gets it, at the end. Two files without a mark are left to CarryBack: taken
// this way, every name and value recoded and every edit looked up again, they cost more than
// twice the instructions (a revert of 5,000 users of 20 keys: 760 M against 361 M).
bool CarryBackStored(Profile& file, const std::string& user_id, const Profile& user_file,
                     std::vector<std::string>& not_held) {
  const ini::Encoding to = file.encoding(), from = user_file.encoding();
  const unsigned code_page = file.code_page().id();
  // An ID is text of the code page (others are never converted), so it recodes.
  const std::string section = ini::Recode(user_id, ini::Encoding::Ansi, to, code_page).value_or(user_id);
  auto shown = [&](std::string_view key) { return ini::ToAnsi(key, from, code_page); };
  // Every question asked of the walks before the first edit moves what they point at.
  const SectionEntries was = file.Section(user_id, Profile::Form::Stored);
  const SectionEntries is = user_file.Section(user_id, Profile::Form::Stored);
  std::vector<std::string> gone;
  for (const auto& [key, value] : was.list()) {
    if (IsMarkerKey(user_id, key)) continue;
    // A name the per-user file cannot hold cannot have been taken out of it either; one no lookup
    // finds in the former file (white space before a NUL) was no setting.
    if (auto theirs = ini::Recode(key, to, from, code_page); theirs && !is.Find(*theirs) && was.Find(key))
      gone.emplace_back(key);
  }
  std::vector<std::pair<std::string, std::string>> set;
  std::vector<std::string_view> taken;  // a key listed twice carries its first value once
  for (const auto& [key, value] : is.list()) {
    if (IsMarkerKey(user_id, key)) continue;
    const std::string_view name = key;  // a lambda may not capture a structured binding in every compiler
    if (std::any_of(taken.begin(), taken.end(), [&](std::string_view t) { return is.SameKey(t, name); }))
      continue;
    taken.push_back(key);
    auto own_key = ini::Recode(key, from, to, code_page), own_value = ini::Recode(value, from, to, code_page);
    if (!own_key || !own_value) {
      not_held.push_back(shown(key));
      continue;
    }
    if (was.Find(*own_key) == *own_value) continue;
    set.emplace_back(*own_key, *own_value);
  }
  for (const std::string& key : gone) file.RemoveStoredKey(section, key);
  for (const auto& [key, value] : set)
    file.SetStored(section, key,
                   ValueMayLoseItsEnds(value) ? ExactValue(key, value, file.stored_code_page()) : value);
  return !gone.empty() || !set.empty();
}

class Planner {
 public:
  Planner(const ConversionContext& context, Profile& single_user, RevertReport& report, RevertPlan& plan)
      : context_(context), single_user_(single_user), report_(report), plan_(plan) {}

  void PlanUserOfBackup(const std::string& id, IdsIgnoringCase& seen);
  void PlanOtherFile(const std::string& name, IdsIgnoringCase& seen);
  // Content of the user's file outside the user's section, which is not carried: named.
  void NoteOutside(const std::string& id, const Profile& user_file, const std::string& path) {
    Profile::OtherLines outside = user_file.LinesOutside(id, kOutsideLinesNamed);
    if (!outside.named.empty())
      report_.outside_section.push_back({id, path, std::move(outside.named), outside.more});
  }
  static constexpr std::size_t kOutsideLinesNamed = 5;

 private:
  // Reads a per-user file and watches it; nullopt (with `error` set) when it cannot be read.
  std::optional<Profile> Read(const std::string& path, Error& error);
  // `before`: the user's section of the backup, `now`: of the user's file.
  void NoteDataCopy(const std::string& id, const SectionEntries& before, const SectionEntries& now) {
    auto path = now.Find(kFilePathKey);
    if (path && path != before.Find(kFilePathKey) &&
        NamesDataCopy(std::string(*path), id, context_.code_page))
      report_.data_copies.push_back({id, std::string(*path)});
  }
  std::u16string Fold(const std::string& name) const { return FoldCaseKey(name, context_.code_page.id()); }
  // Whether `path`, named like a backup user's file in other letter case, is that very file (a
  // disk that ignores case), read for the user already.
  bool IsUsersOwnFile(const std::string& path, const std::string& stem) const {
    for (const std::string& user : context_.settings.SectionNames()) {
      if (Fold(user) != Fold(stem)) continue;
      auto own = UserSettingsPath(context_, user);
      auto same = own ? context_.fs.SameFile(path, *own) : Result<bool>(false);
      return same.ok() && *same;
    }
    return false;
  }

  const ConversionContext& context_;
  Profile& single_user_;
  RevertReport& report_;
  RevertPlan& plan_;
  // Whether a per-user file that looks like UTF-8 is named. Where the former file looks like
  // UTF-8 too, the conversion said so already, and the per-user files come back as they went.
  // Asked only once such a file is met: reading the whole former file again costs more than
  // every per-user file together.
  std::optional<bool> warn_utf8_;
  bool WarnUtf8() {
    if (!warn_utf8_)
      warn_utf8_ = context_.code_page.id() != CodePage::Utf8().id() &&
                   !ini::LooksLikeUtf8WithoutMark(context_.settings.SourceBytes());
    return *warn_utf8_;
  }
  std::unordered_set<std::string> spelled_;  // the backup's IDs met so far, as spelt
  // Whether either file has a byte-order mark: then its text is carried as stored.
  bool Marked(const Profile& user_file) const {
    return single_user_.encoding() != ini::Encoding::Ansi || user_file.encoding() != ini::Encoding::Ansi;
  }
  bool CarryStored(const std::string& id, const Profile& user_file, const std::string& path) {
    std::vector<std::string> not_held;
    const bool changed = CarryBackStored(single_user_, id, user_file, not_held);
    for (std::string& key : not_held) report_.not_carried.push_back({id, std::move(key), path});
    return changed;
  }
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
  if (ini::LooksLikeUtf8WithoutMark(*bytes) && WarnUtf8()) report_.looks_like_utf8.push_back(path);
  return Profile::Parse(std::move(*bytes), context_.code_page);
}

void Planner::PlanUserOfBackup(const std::string& id, IdsIgnoringCase& seen) {
  // A section named exactly as one before it is that same user's, whom the first already stands
  // for (Windows reads the first only): there is nothing more to carry or to say.
  if (!spelled_.insert(id).second) return;
  // The IDs a conversion skips got no file of their own; their settings are in the backup.
  std::optional<SkipReason> skip = UnsafeIdReason(id, context_.code_page);
  if (!skip && !seen.Take(id)) skip = SkipReason::Duplicate;
  auto path = skip ? Result<std::string>(Error{}) : UserSettingsPath(context_, id);
  if (!skip && !path) skip = SkipReason::PathTooLong;
  if (skip) {
    report_.kept.push_back({.user_id = id, .reason = KeptReason::NotConverted, .not_converted = skip});
    return;
  }
  Error error;
  std::optional<Profile> user_file = Read(*path, error);
  if (!user_file) {
    // A section without keys got no file either, and has nothing to lose.
    const bool missing = error.kind == Error::Kind::NotFound;
    if (missing && context_.settings.KeyNames(id).empty()) return;
    report_.kept.push_back({.user_id = id,
                            .reason = missing ? KeptReason::NoUserFile : KeptReason::Unreadable,
                            .detail = missing ? "" : error.detail});
    return;
  }
  if (!user_file->HasSection(id)) {
    report_.kept.push_back({.user_id = id, .reason = KeptReason::NoSection});
    return;
  }
  NoteOutside(id, *user_file, *path);
  const SectionEntries before = single_user_.Section(id);
  const SectionEntries now = user_file->Section(id);
  NoteDataCopy(id, before, now);
  bool changed =
      Marked(*user_file) ? CarryStored(id, *user_file, *path) : CarryBack(single_user_, id, before, now);
  report_.reverted.push_back({.user_id = id, .settings_file = *path, .added = false, .changed = changed});
}

// A user created in multi-user mode has a file "<id>.ini" whose only section is "<id>".
void Planner::PlanOtherFile(const std::string& name, IdsIgnoringCase& seen) {
  const std::string path = SettingsFolderPrefix(context_.settings_path, context_.code_page) + name;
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
  if (!seen.Take(id)) return IsUsersOwnFile(path, stem) ? void() : leave(LeftAloneReason::SameUserAgain);
  const SectionEntries now = user_file->Section(id);
  if (now.empty()) return leave(LeftAloneReason::NoKeys);
  NoteOutside(id, *user_file, path);
  NoteDataCopy(id, single_user_.Section(id), now);
  if (Marked(*user_file)) {
    CarryStored(id, *user_file, path);
  } else {
    for (const auto& [key, value] : now.list())
      if (!IsMarkerKey(id, key)) SetValueExactly(single_user_, id, key, value);
  }
  report_.reverted.push_back({.user_id = id, .settings_file = path, .added = true, .changed = true});
}

// Fills `set_aside` with `files` and the name each is moved to: the first of "<file>.reverted",
// ".reverted.2", ... that no file of `listed` (the folder's names) takes, ignoring case. Only the
// names that hold the suffix are folded, so a folder without them costs one search per name.
void NameSetAside(const ConversionContext& context, const std::vector<std::string>& listed,
                  const std::vector<std::string>& files, std::vector<SetAsideFile>& set_aside) {
  const unsigned code_page = context.code_page.id();
  const std::string_view suffix = kSetAsideSuffix;
  FoldSet taken;
  for (const std::string& name : listed) {
    for (std::size_t at = name.find('.'); at != std::string::npos; at = name.find('.', at + 1)) {
      if (EqualsIgnoringAsciiCase(std::string_view(name).substr(at, suffix.size()), suffix)) {
        taken.insert(FoldCaseKey(name, code_page));
        break;
      }
    }
  }
  const std::string prefix = SettingsFolderPrefix(context.settings_path, context.code_page);
  // The files are of users told apart ignoring case, so their new names differ ignoring case
  // too: only a name the folder holds can be in the way, and where it holds none of the suffix,
  // no name need be folded.
  const bool none_taken = taken.empty();
  for (const std::string& file : files) {
    const std::string leaf = file.substr(prefix.size()) + kSetAsideSuffix;
    std::string name = leaf;
    // Each name tried is folded once: taking it and asking whether it was free are one step.
    if (!none_taken)
      for (int n = 2; !taken.insert(FoldCaseKey(name, code_page)).second; ++n)
        name = leaf + "." + std::to_string(n);
    // A name that no longer fits the platform's limit cannot be made: the file stays.
    auto aside = MakeSiblingPath(context.settings_path, name, "", context.code_page);
    set_aside.push_back({.file = file, .aside = aside ? *aside : std::string()});
  }
}

}  // namespace

Result<RevertPlan> PlanRevert(const ConversionContext& context, Profile& single_user, const Profile& marker,
                              FrontEnd& ui, RevertReport& report) {
  const Profile& backup = context.settings;
  RevertPlan plan;
  plan.watched.push_back({context.settings_path, std::string(marker.SourceBytes())});
  plan.watched.push_back({report.backup_path, std::string(backup.SourceBytes())});

  const std::vector<std::string> users = backup.SectionNames();
  auto listed = context.fs.ListFiles(SettingsFolderPrefix(context.settings_path, context.code_page));
  if (!listed) return listed.error();
  plan.backup_sections = users.size();
  plan.others = OtherIniFiles(context, plan.backup_sections, *listed);
  plan.listed = std::move(*listed);
  std::sort(plan.listed.begin(), plan.listed.end());

  Planner planner(context, single_user, report, plan);
  const int total = static_cast<int>(users.size() + plan.others.size());
  int done = 0;
  IdsIgnoringCase seen(users, context.code_page);
  for (const std::string& id : users) {
    if (ui.StopRequested()) return plan;  // the run stops, and this plan is never used
    planner.PlanUserOfBackup(id, seen);
    ui.Progress(ProgressPhase::Reading, ++done, total);
  }
  for (const std::string& name : plan.others) {
    if (ui.StopRequested()) return plan;
    planner.PlanOtherFile(name, seen);
    ui.Progress(ProgressPhase::Reading, ++done, total);
  }
  std::vector<std::string> carried;
  for (const RevertedUser& u : report.reverted) carried.push_back(u.settings_file);
  NameSetAside(context, plan.listed, carried, report.set_aside);
  return plan;
}

Status PlanSetAsideLeft(const ConversionContext& context, FrontEnd& ui, RevertReport& report) {
  auto listed = context.fs.ListFiles(SettingsFolderPrefix(context.settings_path, context.code_page));
  if (!listed) return listed.error();
  // The plan of a revert from the single-user file to itself: a user's file that changes
  // nothing in it holds what the file holds.
  Profile scratch = Profile::Parse(std::string(context.settings.SourceBytes()), context.code_page);
  RevertReport found;
  RevertPlan unused;
  Planner planner(context, scratch, found, unused);
  const std::vector<std::string> users = context.settings.SectionNames();
  const int total = static_cast<int>(users.size());
  int done = 0;
  IdsIgnoringCase seen(users, context.code_page);
  for (const std::string& id : users) {
    planner.PlanUserOfBackup(id, seen);
    ui.Progress(ProgressPhase::Reading, ++done, total);
  }
  std::vector<std::string> carried;
  for (const RevertedUser& u : found.reverted)
    if (!u.changed) carried.push_back(u.settings_file);
  NameSetAside(context, *listed, carried, report.set_aside);
  return Status::Ok();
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
  const std::string folder = SettingsFolderPrefix(context.settings_path, context.code_page);
  auto listed = context.fs.ListFiles(folder);
  if (!listed) {
    changed.push_back(folder);
    return changed;
  }
  // Only a name the plan did not list can be a new .ini file.
  std::vector<std::string> added;
  for (std::string& name : *listed)
    if (!std::binary_search(plan.listed.begin(), plan.listed.end(), name)) added.push_back(std::move(name));
  for (const std::string& name : OtherIniFiles(context, plan.backup_sections, std::move(added)))
    changed.push_back(folder + name);
  return changed;
}

}  // namespace q4t
