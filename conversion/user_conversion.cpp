#include "conversion/user_conversion.h"

#include <forward_list>

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "platform/ascii_case.h"
#include "platform/path_rules.h"
#include "platform/text.h"
#include "profile/file_encoding.h"
#include "profile/line_parser.h"
#include "profile/new_file.h"

namespace q4t {

namespace {

CopyFailure CopyFailureOf(const Error& e) {
  switch (e.kind) {
    case Error::Kind::NotFound: return CopyFailure::SourceMissing;
    case Error::Kind::Exists: return CopyFailure::TargetExists;
    case Error::Kind::Denied: return CopyFailure::NoAccess;
    case Error::Kind::TooLong: return CopyFailure::PathTooLong;
    case Error::Kind::Io:
    case Error::Kind::Encoding:
    case Error::Kind::Changed:
    case Error::Kind::Invalid: return CopyFailure::Other;
  }
  return CopyFailure::Other;
}

// The user's existing per-user file, or an empty profile when there is none yet.
Result<Profile> LoadUserFile(const ConversionContext& context, const std::string& path) {
  auto bytes = context.fs.ReadFile(path);
  if (bytes) return Profile::Parse(std::move(*bytes), context.code_page);
  if (bytes.error().kind == Error::Kind::NotFound) return Profile::Empty(context.code_page);
  return bytes.error();
}

// Takes out of the section's entries the names that no lookup finds a value for, so that no
// per-user file gives the user a setting they did not have (a line "K=" reads "", where the
// settings file answers the default), and the round trip comes back as it went. Such a name is
// listed and never found: hidden by a line without '=' of its name before it ("K" then "K=1"),
// or cut at a NUL after white space ("K \0x=1" lists "K ", and a lookup trims the name it is
// given), unless a key of the trimmed name answers for it.
void DropUnanswered(SectionEntries& section) {
  if (section.AllAnswered()) return;
  // Every question asked before the first entry goes: Find reads the entries as they stand.
  std::vector<SectionEntries::Entry>& entries = section.list();
  std::vector<bool> unanswered(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) unanswered[i] = !section.Find(entries[i].first);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!unanswered[i]) entries[kept++] = entries[i];
  entries.resize(kept);
}

bool SameContent(FileSystem& fs, const std::string& source, const std::string& copy) {
  auto bytes = fs.ReadFile(source);
  if (!bytes) return false;
  auto same = fs.ContentEquals(copy, *bytes);
  return same.ok() && *same;
}

// What the outcome of a copy means for the user: nullopt when the user has the copy.
std::optional<CopyProblem> CopyProblemOf(const ConversionContext& context, const Status& copied,
                                         const UserPlan& plan) {
  if (copied) return std::nullopt;
  // A copy made by an interrupted earlier run is the source byte for byte, as the copy would be
  // now. One that differs holds other data (an earlier conversion's copy, used and gone back
  // from, or someone else's file): taking it would hand the user old data, whatever a per-user
  // file left from before says.
  if (copied.error().kind == Error::Kind::Exists &&
      SameContent(context.fs, plan.copy->source, plan.copy->target))
    return std::nullopt;
  return CopyProblem{plan.user_id, plan.copy->source, plan.copy->target, CopyFailureOf(copied.error()),
                     copied.error()};
}

// What CopyNoReplace would answer, found without copying.
Status CopyCheck(FileSystem& fs, const DataCopy& copy) {
  auto source = fs.Exists(copy.source);
  if (!source) return source.error();
  if (!*source) return Error{.kind = Error::Kind::NotFound, .operation = "copy", .path = copy.source};
  auto target = fs.Exists(copy.target);
  if (!target) return target.error();
  if (*target) return Error{.kind = Error::Kind::Exists, .operation = "copy", .path = copy.target};
  return Status::Ok();
}

// Whether the per-user data path names the user's FilePath itself: the same name as Windows
// compares names (letter case ignored, in double-byte text too), or the same file under another
// name. Then the user has their own file already, and there is nothing to copy.
bool IsTheFileItself(const ConversionContext& context, const std::string& source, const std::string& target) {
  if (FoldCaseKey(source, context.code_page.id()) == FoldCaseKey(target, context.code_page.id())) return true;
  auto same = context.fs.SameFile(source, target);
  return same.ok() && *same;  // not known to be the same: the copy is tried, and tells
}

// Stored text of a file in `encoding` as UTF-8 for a message.
std::string ForDisplay(std::string_view text, ini::Encoding encoding, unsigned code_page) {
  return encoding == ini::Encoding::Ansi ? AnsiToUtf8ForDisplay(text, code_page) : std::string(text);
}

// Whether `source` is the settings file or another .ini file of its folder (a user's file, as a
// rule): such a copy would hand the user every user's settings.
bool IsSettingsFile(const ConversionContext& context, const std::string& source) {
  const std::string_view name = CutAtNul(source);
  const std::string_view ini = kUserSettingsExtension;
  if (name.size() <= ini.size() || name[name.size() - ini.size() - 1] != '.' ||
      !EqualsIgnoringAsciiCase(name.substr(name.size() - ini.size()), ini))
    return false;
  DriveDir source_folder = SplitDriveDir(source, context.code_page);
  std::string folder = source_folder.drive + source_folder.dir;
  auto same = context.fs.SameFile(folder.empty() ? "." : folder,
                                  SettingsFolder(context.settings_path, context.code_page));
  return same.ok() && *same;
}

// `where` is the section's name or its walk: both overloads below write the same way.
template <class Where>
void SetExactly(Profile& file, const Where& where, std::string_view key, std::string_view value) {
  if (!ValueMayLoseItsEnds(value)) return file.Set(where, key, value);
  file.Set(where, key, ExactValue(key, value, file.code_page()));
}

}  // namespace

void SetValueExactly(Profile& file, const std::string& section, std::string_view key,
                     std::string_view value) {
  SetExactly(file, section, key, value);
}

void SetValueExactly(Profile& file, const SectionEntries& walked, std::string_view key,
                     std::string_view value) {
  SetExactly(file, walked, key, value);
}

Result<UserPlan> PlanUser(const ConversionContext& context, const std::string& user_id, bool copy_data) {
  auto settings_file = UserSettingsPath(context, user_id);
  if (!settings_file) return settings_file.error();
  UserPlan plan{user_id, *settings_file, std::nullopt, std::nullopt, {}};
  if (!copy_data) return plan;
  std::string source = context.settings.GetString(user_id, kFilePathKey, "");
  CopyProblem problem{user_id, source, "", CopyFailure::SourceMissing};
  if (source.empty()) {
    plan.copy_problem = problem;
    return plan;
  }
  auto target = FittingSiblingPath(context, source, user_id, kUserDataExtension);
  if (!target) {
    problem.reason =
        target.error().kind == Error::Kind::TooLong ? CopyFailure::PathTooLong : CopyFailure::Other;
    problem.error = target.error();
    plan.copy_problem = problem;
    return plan;
  }
  problem.target = *target;
  // Found before anything is written, so that the confirmation and the dry run name them: the
  // copy would fail (a folder) or must not be made (the settings).
  auto folder = context.fs.IsFolder(source);
  if (folder.ok() && *folder) {
    problem.reason = CopyFailure::SourceIsFolder;
    plan.copy_problem = problem;
  } else if (IsSettingsFile(context, source)) {
    problem.reason = CopyFailure::SettingsFile;
    plan.copy_problem = problem;
  } else if (!IsTheFileItself(context, source, *target)) {
    plan.copy = DataCopy{source, *target};
  } else {  // the same path: already the user's own file
    plan.own_data_file = source;
  }
  return plan;
}

std::string NewUserFileBytes(const ConversionContext& context, const UserPlan& plan) {
  SectionEntries section = context.settings.Section(plan.user_id);
  DropUnanswered(section);
  std::vector<SectionEntries::Entry>& entries = section.list();
  std::forward_list<std::string> held;
  for (auto& [key, value] : entries)
    if (ValueMayLoseItsEnds(value)) value = held.emplace_front(ExactValue(key, value, context.code_page));
  if (plan.copy) entries.emplace_back(kFilePathKey, plan.copy->target);
  return NewProfileBytes(plan.user_id, entries, context.code_page);
}

ExistingUserFile ExistingFileOutcome(const ConversionContext& context, const UserPlan& plan,
                                     std::string bytes) {
  ExistingUserFile existing{.user_id = plan.user_id, .settings_file = plan.settings_file};
  if (bytes == NewUserFileBytes(context, plan)) {
    existing.adopted = true;
    return existing;
  }
  const Profile file = Profile::Parse(std::move(bytes), context.code_page);
  const SectionEntries ours = context.settings.Section(plan.user_id);
  for (const std::string& section : file.SectionNames()) {
    if (FoldCaseKey(section, context.code_page.id()) != FoldCaseKey(plan.user_id, context.code_page.id())) {
      existing.surviving.push_back("[" + section + "]");
      continue;
    }
    for (const auto& [key, value] : file.Entries(section)) {
      const bool written = ours.Find(key) || (plan.copy && EqualsIgnoringAsciiCase(key, kFilePathKey));
      if (!written) existing.surviving.push_back(key);
    }
  }
  return existing;
}

UserOutcome ConvertUser(const ConversionContext& context, const UserPlan& plan) {
  UserOutcome out;
  out.written.user_id = plan.user_id;
  out.written.own_data_file = plan.own_data_file;
  // The user's keys, each valued so that it reads back as it read in the settings file, taken
  // as the settings file stores them: a file with a byte-order mark gives its per-user files the
  // same mark and encoding, so a character the code page lacks arrives as it was.
  // Views into the settings file's own text: a value as large as the file is not copied.
  const Profile& settings = context.settings;
  const ini::Encoding encoding = settings.encoding();
  const CodePage& stored = settings.stored_code_page();
  SectionEntries section = settings.Section(plan.user_id, Profile::Form::Stored);
  DropUnanswered(section);
  std::vector<SectionEntries::Entry>& entries = section.list();
  // Where the quoted and recoded texts live while `entries` points at them; empty, and so never
  // allocated, for nearly every user.
  std::forward_list<std::string> held;
  for (auto& [key, value] : entries)
    if (ValueMayLoseItsEnds(value)) value = held.emplace_front(ExactValue(key, value, stored));
  // An ID is text of the code page (others are skipped), so it recodes.
  const std::string_view section_name =
      encoding == ini::Encoding::Ansi ? std::string_view(plan.user_id)
                                      : held.emplace_front(ini::Recode(plan.user_id, ini::Encoding::Ansi,
                                                                       encoding, context.code_page.id())
                                                               .value_or(plan.user_id));
  out.copy_problem = plan.copy_problem;
  if (plan.copy) {
    const Status copied = context.fs.CopyNoReplace(plan.copy->source, plan.copy->target);
    out.copy_problem = CopyProblemOf(context, copied, plan);
    if (!out.copy_problem) {
      const std::string& target = held.emplace_front(
          ini::Recode(plan.copy->target, ini::Encoding::Ansi, encoding, context.code_page.id())
              .value_or(plan.copy->target));
      entries.emplace_back(kFilePathKey, target);
      out.written.data_file = plan.copy->target;
      if (!copied) out.existed_before.push_back(plan.copy->target);
    }
  }
  // Most users have no per-user file yet: theirs is built directly and created without
  // replacing anything. One that exists (from an interrupted earlier run) is merged into.
  Status written = context.fs.WriteFileNoReplace(
      plan.settings_file, ini::EncodeFile(NewProfileBytes(section_name, entries, stored), encoding));
  if (!written && written.error().kind == Error::Kind::Exists) {
    auto user_file = LoadUserFile(context, plan.settings_file);
    if (!user_file) {
      out.write_error = user_file.error();
      return out;
    }
    // The existing file keeps its own encoding, as the Windows functions keep it; a value it
    // cannot hold would arrive as other characters, so the user is not written at all.
    const ini::Encoding own = user_file->encoding();
    const unsigned code_page = context.code_page.id();
    for (const auto& [key, value] : entries) {
      auto own_key = ini::Recode(key, encoding, own, code_page);
      auto own_value = ini::Recode(value, encoding, own, code_page);
      if (!own_key || !own_value) {
        out.write_error = Error{.kind = Error::Kind::Encoding,
                                .operation = "write",
                                .path = plan.settings_file,
                                .cause = Error::Cause::KeyNotEncodable,
                                .subject = ForDisplay(key, encoding, code_page)};
        return out;
      }
      user_file->SetStored(*ini::Recode(section_name, encoding, own, code_page), *own_key, *own_value);
    }
    written = context.fs.WriteFileReplace(plan.settings_file, user_file->Serialize());
    if (written) out.existed_before.push_back(plan.settings_file);
  }
  if (!written) {
    out.write_error = written.error();
    return out;
  }
  out.written.settings_file = plan.settings_file;
  return out;
}

UserOutcome PreviewUser(const ConversionContext& context, const UserPlan& plan) {
  UserOutcome out{
      {plan.user_id, plan.settings_file, "", plan.own_data_file}, plan.copy_problem, std::nullopt};
  // A folder of the per-user file's name can be neither created nor merged into.
  auto folder = context.fs.IsFolder(plan.settings_file);
  if (!folder)
    out.write_error = folder.error();
  else if (*folder)
    out.write_error = Error{.kind = Error::Kind::Exists,
                            .operation = "write",
                            .path = plan.settings_file,
                            .cause = Error::Cause::FolderInTheWay};
  if (!plan.copy) return out;
  out.copy_problem = CopyProblemOf(context, CopyCheck(context.fs, *plan.copy), plan);
  if (!out.copy_problem) out.written.data_file = plan.copy->target;
  return out;
}

}  // namespace q4t
