#include "conversion/user_conversion.h"

#include "platform/path_rules.h"

namespace q4t {

namespace {

constexpr char kFilePathKey[] = "FilePath";

CopyFailure CopyFailureOf(const Error& e) {
  switch (e.kind) {
    case Error::Kind::NotFound: return CopyFailure::SourceMissing;
    case Error::Kind::Exists: return CopyFailure::TargetExists;
    case Error::Kind::Denied: return CopyFailure::NoAccess;
    case Error::Kind::TooLong: return CopyFailure::PathTooLong;
    default: return CopyFailure::Other;
  }
}

// The user's existing per-user file, or an empty profile when there is none yet.
Result<Profile> LoadUserFile(FileSystem& fs, const std::string& path, const CodePage& cp) {
  auto bytes = fs.ReadFile(path);
  if (bytes) return Profile::Parse(std::move(*bytes), cp);
  if (bytes.error().kind == Error::Kind::NotFound) return Profile::Empty(cp);
  return bytes.error();
}

bool SameContent(FileSystem& fs, const std::string& source, const std::string& copy) {
  auto bytes = fs.ReadFile(source);
  if (!bytes) return false;
  auto same = fs.ContentEquals(copy, *bytes);
  return same.ok() && *same;
}

// Copies the user's data file beside the shared one and points `user_file` at the copy.
// Returns the problem when a copy was asked for and not made.
std::optional<CopyProblem> CopyDataFile(FileSystem& fs, const Profile& settings, Profile& user_file,
                                        const std::optional<std::string>& previous_file_path,
                                        const std::string& user_id, const CodePage& cp,
                                        std::string& data_file) {
  std::string source = settings.GetString(user_id, kFilePathKey, "");
  CopyProblem problem{user_id, source, "", CopyFailure::SourceMissing, ""};
  if (source.empty()) return problem;
  auto target = MakeSiblingPath(source, user_id, "kvt", cp);
  if (!target) {
    problem.reason = CopyFailure::PathTooLong;
    return problem;
  }
  problem.target = *target;
  if (SamePath(*target, source)) return std::nullopt;  // already the user's own file
  Status copied = fs.CopyNoReplace(source, *target);
  // A copy this tool made in an interrupted earlier run is still the user's own: the user's
  // earlier file names it, or (stopped before that file was written) it is the source byte
  // for byte, as the copy would be now.
  bool ours = !copied && copied.error().kind == Error::Kind::Exists &&
              (previous_file_path == *target || SameContent(fs, source, *target));
  if (!copied && !ours) {
    problem.reason = CopyFailureOf(copied.error());
    problem.detail = copied.error().detail;
    return problem;
  }
  user_file.Set(user_id, kFilePathKey, *target);
  data_file = *target;
  return std::nullopt;
}

// Writes `value` so that it reads back as itself. A value read from between quotes, or with
// white space at either end, would lose them in a plain "key=value" line; such a value is
// written between quotes again.
void SetValueExactly(Profile& file, const std::string& section, std::string_view key,
                     std::string_view value) {
  file.Set(section, key, value);
  auto at_risk = [](char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '"' || c == '\'';
  };
  if (value.empty() || !(at_risk(value.front()) || at_risk(value.back()))) return;
  if (file.GetString(section, key, "") != value)
    file.Set(section, key, std::string("\"").append(value).append("\""));
}

}  // namespace

Result<std::string> UserSettingsPath(const std::string& settings_path, const std::string& user_id,
                                     const CodePage& cp) {
  return MakeSiblingPath(settings_path, user_id, "ini", cp);
}

UserOutcome ConvertUser(FileSystem& fs, const Profile& settings, const std::string& settings_path,
                        const std::string& user_id, bool copy_data, const CodePage& cp) {
  UserOutcome out;
  out.written.user_id = user_id;
  auto path = UserSettingsPath(settings_path, user_id, cp);
  if (!path) {
    out.write_error = path.error();
    return out;
  }
  auto user_file = LoadUserFile(fs, *path, cp);
  if (!user_file) {
    out.write_error = user_file.error();
    return out;
  }
  auto previous_file_path = user_file->Value(user_id, kFilePathKey);
  settings.VisitEntries(user_id, [&](std::string_view key, std::string_view value) {
    SetValueExactly(*user_file, user_id, key, value);
  });
  if (copy_data)
    out.copy_problem =
        CopyDataFile(fs, settings, *user_file, previous_file_path, user_id, cp, out.written.data_file);
  if (Status s = fs.WriteFileAtomic(*path, user_file->Serialize()); !s) {
    out.write_error = s.error();
    return out;
  }
  out.written.settings_file = *path;
  return out;
}

}  // namespace q4t
