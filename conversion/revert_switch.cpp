#include "conversion/revert_switch.h"

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"

namespace q4t {

namespace {

// Enough for any folder a person keeps; beyond it something is wrong and we say so.
constexpr int kMaxKeptNumber = 9999;

RevertSwitchResult Failed(Error e, bool switched = false) {
  RevertSwitchResult r;
  r.outcome = RevertSwitchResult::Outcome::Failed;
  r.error = std::move(e);
  r.switched = switched;
  return r;
}

RevertSwitchResult Changed(std::vector<std::string> changed) {
  RevertSwitchResult r;
  r.outcome = RevertSwitchResult::Outcome::FilesChanged;
  r.changed = std::move(changed);
  return r;
}

}  // namespace

Result<KeptName> FindKeptName(FileSystem& fs, const std::string& backup_path, std::string_view backup_bytes) {
  for (int n = 1; n <= kMaxKeptNumber; ++n) {
    std::string path = backup_path + "." + std::to_string(n);
    auto there = fs.Exists(path);
    if (!there) return there.error();
    if (!*there) return KeptName{.path = path, .holds_backup = false};
    auto same = fs.ContentEquals(path, backup_bytes);
    if (same.ok() && *same) return KeptName{.path = path, .holds_backup = true};
  }
  return Error{.kind = Error::Kind::Exists,
               .operation = "find a free name",
               .path = backup_path + ".N",
               .cause = Error::Cause::NoFreeName,
               .limit = kMaxKeptNumber};
}

Status SetAsideFiles(FileSystem& fs, std::vector<SetAsideFile>& files, const std::string& folder) {
  for (std::size_t i = 0; i < files.size();) {
    SetAsideFile& f = files[i];
    if (f.aside.empty()) {
      ++i;
      continue;
    }
    const std::string base = f.file + kSetAsideSuffix;
    Status s = fs.RenameNoReplace(f.file, f.aside);
    for (int n = 2; !s && s.error().kind == Error::Kind::Exists && n <= kMaxKeptNumber; ++n) {
      f.aside = base + "." + std::to_string(n);
      s = fs.RenameNoReplace(f.file, f.aside);
    }
    if (!s && s.error().kind == Error::Kind::NotFound) {
      auto there = fs.Exists(f.file);
      if (there.ok() && !*there) {
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    if (!s) return s;
    ++i;
  }
  return fs.Barrier(folder);
}

Status FreeBackupName(FileSystem& fs, const std::string& backup_path, const std::string& kept_path,
                      const CodePage& code_page) {
  if (Status s = fs.RenameReplace(backup_path, kept_path); !s) return s;
  if (Status s = fs.Barrier(SettingsFolder(backup_path, code_page)); !s) return s;
  // Two names of one file would make the rename do nothing: then .old is still there.
  auto still = fs.Exists(backup_path);
  if (!still) return still.error();
  if (*still)
    return Error{.kind = Error::Kind::Exists,
                 .operation = "rename",
                 .path = backup_path,
                 .cause = Error::Cause::NameStillTaken};
  return Status::Ok();
}

RevertSwitchResult SwitchBack(const ConversionContext& context, const KeptName& kept,
                              std::string_view single_user, std::vector<SetAsideFile>& set_aside,
                              const std::function<std::vector<std::string>()>& changed_files) {
  FileSystem& fs = context.fs;
  const std::string& settings_path = context.settings_path;
  const std::string backup_path = BackupPath(settings_path);
  const std::string_view backup_bytes = context.settings.SourceBytes();
  const std::string fresh = settings_path + kFreshSuffix;
  const std::string folder = SettingsFolder(settings_path, context.code_page);

  // The files the plan read are compared once, after the barrier and just before the rename:
  // a change made at any time before then stops the switch. A comparison before writing too
  // would read every per-user file a third time only to spare the writing of two files.
  if (Status s = fs.WriteFileReplace(fresh, single_user); !s) return Failed(s.error());
  if (!kept.holds_backup) {
    if (Status s = fs.CopyNoReplace(backup_path, kept.path); !s) return Failed(s.error());
    auto same = fs.ContentEquals(kept.path, backup_bytes);
    if (!same) return Failed(same.error());
    if (!*same) return Changed({backup_path});  // the backup changed while it was copied
  }
  if (Status s = fs.Barrier(folder); !s) return Failed(s.error());

  if (auto changed = changed_files(); !changed.empty()) return Changed(std::move(changed));
  if (Status s = fs.RenameReplace(fresh, settings_path); !s) return Failed(s.error());
  if (Status s = fs.Barrier(folder); !s) return Failed(s.error(), true);
  if (Status s = SetAsideFiles(fs, set_aside, folder); !s) return Failed(s.error(), true);

  if (Status s = FreeBackupName(fs, backup_path, kept.path, context.code_page); !s)
    return Failed(s.error(), true);
  RevertSwitchResult done;
  done.switched = true;
  return done;
}

}  // namespace q4t
