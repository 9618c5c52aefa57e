#include "conversion/settings_switch.h"

#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "profile/profile.h"

namespace q4t {

namespace {

SwitchResult Ended(SwitchResult::Outcome outcome) {
  SwitchResult r;
  r.outcome = outcome;
  return r;
}

SwitchResult Failed(Error e) {
  SwitchResult r = Ended(SwitchResult::Outcome::Failed);
  r.error = std::move(e);
  return r;
}

}  // namespace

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
  const std::string folder = SettingsFolder(settings_path, context.code_page);

  // A change already made stops the run before anything of the switch is written.
  auto unchanged = fs.ContentEquals(settings_path, former);
  if (!unchanged) return Failed(unchanged.error());
  if (!*unchanged) return Ended(SwitchResult::Outcome::SettingsChanged);

  if (Status s = fs.WriteFileReplace(fresh, FreshSettingsBytes(context.code_page)); !s)
    return Failed(s.error());
  if (!backup_is_trace) {
    if (Status s = fs.LinkNoReplace(settings_path, backup); !s) {
      if (s.error().kind == Error::Kind::Exists) return Ended(SwitchResult::Outcome::BackupExists);
      return Failed(s.error());
    }
  }
  if (Status s = fs.Barrier(folder); !s) return Failed(s.error());

  // The backup is the settings file itself (a second name), or a copy of it. Anything written
  // to either since it was read, up to this moment, stops the run with nothing switched. A
  // backup that holds a newer file is taken by a rerun for the trace of step 2. Where the
  // backup is a copy, a write to the settings file after the copy is seen only in the settings
  // file itself, which is why it is compared last, just before the rename.
  for (const std::string* path : {&backup, &settings_path}) {
    auto same = fs.ContentEquals(*path, former);
    if (!same) return Failed(same.error());
    if (!*same) return Ended(SwitchResult::Outcome::SettingsChanged);
  }
  if (Status s = fs.RenameReplace(fresh, settings_path); !s) return Failed(s.error());

  // The switch has happened: nothing from here on can undo it, so what goes wrong is reported
  // with the conversion rather than as a switch that did not happen.
  SwitchResult done = Ended(SwitchResult::Outcome::Switched);
  if (Status s = fs.Barrier(folder); !s) {
    done.error = s.error();
    done.flush_failed = true;
  }
  auto still = fs.ContentEquals(backup, former);
  if (!still)
    done.backup_unchecked = still.error();
  else
    done.backup_changed = !*still;
  return done;
}

}  // namespace q4t
