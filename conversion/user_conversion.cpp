#include "conversion/user_conversion.h"

#include <forward_list>

#include "conversion/installation_names.h"
#include "platform/path_rules.h"
#include "platform/text.h"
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
  // A copy this tool made in an interrupted earlier run is still the user's own: the user's
  // earlier file names it, or (stopped before that file was written) it is the source byte
  // for byte, as the copy would be now.
  if (copied.error().kind == Error::Kind::Exists) {
    auto user_file = LoadUserFile(context, plan.settings_file);
    if (user_file && user_file->Value(plan.user_id, kFilePathKey) == plan.copy->target) return std::nullopt;
    if (SameContent(context.fs, plan.copy->source, plan.copy->target)) return std::nullopt;
  }
  return CopyProblem{plan.user_id, plan.copy->source, plan.copy->target, CopyFailureOf(copied.error()),
                     copied.error().detail};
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

Result<std::string> UserSettingsPath(const ConversionContext& context, const std::string& user_id) {
  return MakeSiblingPath(context.settings_path, user_id, kUserSettingsExtension, context.code_page);
}

Result<UserPlan> PlanUser(const ConversionContext& context, const std::string& user_id, bool copy_data) {
  auto settings_file = UserSettingsPath(context, user_id);
  if (!settings_file) return settings_file.error();
  UserPlan plan{user_id, *settings_file, std::nullopt, std::nullopt, {}};
  if (!copy_data) return plan;
  std::string source = context.settings.GetString(user_id, kFilePathKey, "");
  CopyProblem problem{user_id, source, "", CopyFailure::SourceMissing, ""};
  if (source.empty()) {
    plan.copy_problem = problem;
    return plan;
  }
  auto target = MakeSiblingPath(source, user_id, kUserDataExtension, context.code_page);
  if (!target) {
    problem.reason = CopyFailure::PathTooLong;
    plan.copy_problem = problem;
  } else if (!IsTheFileItself(context, source, *target)) {
    plan.copy = DataCopy{source, *target};
  } else {  // the same path: already the user's own file
    plan.own_data_file = source;
  }
  return plan;
}

UserOutcome ConvertUser(const ConversionContext& context, const UserPlan& plan) {
  UserOutcome out;
  out.written.user_id = plan.user_id;
  out.written.own_data_file = plan.own_data_file;
  // The user's keys, each valued so that it reads back as it read in the settings file.
  // Views into the settings file's own bytes: a value as large as the file is not copied.
  SectionEntries section = context.settings.Section(plan.user_id);
  std::vector<SectionEntries::Entry>& entries = section.list();
  // Where the quoted values live while `entries` points at them; empty, and so never allocated,
  // for nearly every user.
  std::forward_list<std::string> held;
  for (auto& [key, value] : entries)
    if (ValueMayLoseItsEnds(value)) value = held.emplace_front(ExactValue(key, value, context.code_page));
  out.copy_problem = plan.copy_problem;
  if (plan.copy) {
    const Status copied = context.fs.CopyNoReplace(plan.copy->source, plan.copy->target);
    out.copy_problem = CopyProblemOf(context, copied, plan);
    if (!out.copy_problem) {
      entries.emplace_back(kFilePathKey, plan.copy->target);
      out.written.data_file = plan.copy->target;
      if (!copied) out.existed_before.push_back(plan.copy->target);
    }
  }
  // Most users have no per-user file yet: theirs is built directly and created without
  // replacing anything. One that exists (from an interrupted earlier run) is merged into.
  Status written = context.fs.WriteFileNoReplace(plan.settings_file,
                                                 NewProfileBytes(plan.user_id, entries, context.code_page));
  if (!written && written.error().kind == Error::Kind::Exists) {
    auto user_file = LoadUserFile(context, plan.settings_file);
    if (!user_file) {
      out.write_error = user_file.error();
      return out;
    }
    for (const auto& [key, value] : entries) user_file->Set(plan.user_id, key, value);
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
  if (!plan.copy) return out;
  out.copy_problem = CopyProblemOf(context, CopyCheck(context.fs, *plan.copy), plan);
  if (!out.copy_problem) out.written.data_file = plan.copy->target;
  return out;
}

}  // namespace q4t
