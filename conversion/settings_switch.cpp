#include "conversion/settings_switch.h"

#include "conversion/installation_names.h"
#include "platform/path_rules.h"
#include "profile/profile.h"

namespace q4t {

namespace {

std::string FolderOf(const std::string& path, const CodePage& code_page) {
  DriveDir dd = SplitDriveDir(path, code_page);
  std::string folder = dd.drive + dd.dir;
  return folder.empty() ? std::string(".") : folder;
}

SwitchResult Failed(Error e) { return {SwitchResult::Outcome::Failed, std::move(e)}; }

}  // namespace

std::string BackupPath(const std::string& settings_path) { return settings_path + kBackupSuffix; }

std::string FreshSettingsBytes(const CodePage& code_page) {
  Profile fresh = Profile::Empty(code_page);
  fresh.Set(kMarkerSection, kMarkerKey, kMarkerOn);
  return fresh.Serialize();
}

SwitchResult SwitchSettings(const ConversionContext& context, bool backup_is_trace) {
  FileSystem& fs = context.fs;
  const std::string& settings_path = context.settings_path;
  const std::string_view former = context.settings.SourceBytes();
  const std::string backup = BackupPath(settings_path);
  const std::string fresh = settings_path + kFreshSuffix;
  const std::string folder = FolderOf(settings_path, context.code_page);

  auto unchanged = fs.ContentEquals(settings_path, former);
  if (!unchanged) return Failed(unchanged.error());
  if (!*unchanged) return {SwitchResult::Outcome::SettingsChanged, {}};

  if (Status s = fs.WriteFileAtomic(fresh, FreshSettingsBytes(context.code_page)); !s)
    return Failed(s.error());
  if (Status s = fs.Barrier(folder); !s) return Failed(s.error());

  if (!backup_is_trace) {
    if (Status s = fs.LinkNoReplace(settings_path, backup); !s) {
      if (s.error().kind == Error::Kind::Exists) return {SwitchResult::Outcome::BackupExists, {}};
      return Failed(s.error());
    }
    // KumoTaba may have written between the check above and the link: then the backup is
    // that newer file, which a rerun takes for the trace of this step, and we stop here.
    auto same = fs.ContentEquals(backup, former);
    if (!same) return Failed(same.error());
    if (!*same) return {SwitchResult::Outcome::SettingsChanged, {}};
    if (Status s = fs.Barrier(folder); !s) return Failed(s.error());
  }

  if (Status s = fs.RenameReplace(fresh, settings_path); !s) return Failed(s.error());
  // The switch has happened: a barrier failing now cannot undo it, so it is reported with the
  // conversion rather than as a switch that did not happen.
  SwitchResult done{SwitchResult::Outcome::Switched, {}};
  if (Status s = fs.Barrier(folder); !s) {
    done.error = s.error();
    done.flush_failed = true;
  }
  return done;
}

}  // namespace q4t
