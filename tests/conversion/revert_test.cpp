// Going back to single-user mode: a round trip over small folders (convert, change the per-user
// files as KumoTaba would, revert, convert again), the refusals, and changes during the run.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "conversion/revert_run.h"
#include "tests/support/profile_test_support.h"
#include "tests/support/run_fixture.h"

namespace q4t::testing {
namespace {

using Entries = std::map<std::string, std::string>;

class RevertTest : public RunFixture {
 protected:
  RevertReport Revert(ScriptedFrontEnd& ui, FileSystem& fs, RunOptions options = {}) {
    return RunRevert(fs, ProbeSettings(fs, SettingsPath(), code_page), code_page, ui, options);
  }
  RevertReport Revert(RunOptions options = {}) {
    ScriptedFrontEnd ui({});
    auto fs = RealFs();
    RevertReport r = Revert(ui, *fs, options);
    last_ids = ui.Ids();
    last_text = ui.shown.empty() ? "" : ui.Last().text;
    return r;
  }
  void Reset() {
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root() / "data");
  }
  // A section's settings as the profile engine answers them, the mode marker aside (and a name
  // listed that no lookup finds, as one with white space before a NUL).
  Entries SettingsOf(const std::string& file, const std::string& section) {
    Entries entries;
    const Profile profile = Profile::Parse(dir.Read(file), code_page);
    for (const auto& [key, value] : profile.Entries(section))
      if (!(section == "Default" && key == "MU") && profile.Value(section, key)) entries.emplace(key, value);
    return entries;
  }
  // The per-user files of the folder: every .ini but the settings file.
  std::map<std::string, std::string> UserFiles() const {
    std::map<std::string, std::string> files;
    for (auto& [name, bytes] : dir.Snapshot())
      if (name.ends_with(".ini") && name != "KumoTaba.ini") files[name] = bytes;
    return files;
  }
};

struct RoundTrip {
  const char* name;
  std::string settings;  // the single-user file before the conversion ("$" stands for the folder)
  bool copy_data;
  std::function<void(TempFolder&)> change;  // what KumoTaba does in multi-user mode
  std::string reverted;                     // the single-user file expected back ("$" as above)
  std::vector<std::string> kept, added, data_copies;
  std::size_t left_alone = 0;
};

std::string InFolder(std::string text, const TempFolder& dir) {
  const std::string folder = dir.Path("");
  for (std::size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

// Convert, change, revert: the single-user file answers every user's current settings, the
// rest of the backup is unchanged byte for byte, the backup is kept as .old.1 and nothing else
// in the folder changes; a second conversion gives every user the same per-user file again.
TEST_F(RevertTest, RoundTrips) {
  const std::string layout =
      "; KumoTaba\r\n[u001]\r\nName=Suzuki\r\nTheme=\"  dark  \"\r\nOld=1\r\n\r\n"
      "[u002]\r\n  Name = Sato  \r\n";
  const RoundTrip cases[] = {
      {"nothing changed: the backup byte for byte", layout, false, [](TempFolder&) {}, layout, {}, {}, {}},
      {"values changed, keys added and removed",
       layout,
       false,
       [](TempFolder& d) {
         d.Write("u001.ini", "[u001]\r\nName=Suzuki Ichiro\r\nTheme=\"  dark  \"\r\nNew=\" x\"\r\n");
       },
       "; KumoTaba\r\n[u001]\r\nName=Suzuki Ichiro\r\nTheme=\"  dark  \"\r\nNew=\" x\"\r\n\r\n"
       "[u002]\r\n  Name = Sato  \r\n",
       {},
       {},
       {}},
      {"a user added, a per-user file deleted",
       "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n",
       false,
       [](TempFolder& d) {
         std::filesystem::remove(d.root() / "u002.ini");
         d.Write("u003.ini", "[u003]\r\nA=3\r\nB=\"  b\"\r\n");
         d.Write("u001.ini", "[u001]\r\nA=one\r\n");
       },
       "[u001]\r\nA=one\r\n[u002]\r\nA=2\r\n[u003]\r\nA=3\r\nB=\"  b\"\r\n",
       {"u002"},
       {"u003"},
       {}},
      {"data copies: FilePath carried back",
       "[u001]\r\nFilePath=$data/shared.kvt\r\n[u002]\r\nFilePath=$data/shared.kvt\r\n",
       true,
       [](TempFolder& d) { d.Write("data/u001.kvt", "u001's own data by now"); },
       "[u001]\r\nFilePath=$data/u001.kvt\r\n[u002]\r\nFilePath=$data/u002.kvt\r\n",
       {},
       {},
       {"u001", "u002"}},
      {"the marker saved again in UTF-16 by an editor",
       layout,
       false,
       [](TempFolder& d) { d.Write("KumoTaba.ini", Utf16Le(u"\r\n[Default]\r\nMU=1\r\n")); },
       layout,
       {},
       {},
       {}},
      {"a settings file in UTF-16: characters the code page lacks go and come back",
       Utf16Le(u"[u001]\r\nN=caf\u00e9\r\nOld=1\r\n"),
       false,
       [](TempFolder& d) { d.Write("u001.ini", Utf16Le(u"[u001]\r\nN=cr\u00e8me \U0001F600\r\nOld=1\r\n")); },
       Utf16Le(u"[u001]\r\nN=cr\u00e8me \U0001F600\r\nOld=1\r\n"),
       {},
       {},
       {}},
      {"LF line ends stay LF in lines changed and added",
       "[u001]\nA=1\nB=1\n[u002]\nA=2",
       false,
       [](TempFolder& d) {
         d.Write("u001.ini", "[u001]\r\nA=one\r\nB=1\r\nNew=x\r\n");
         d.Write("u003.ini", "[u003]\r\nA=3\r\n");
       },
       "[u001]\nA=one\nB=1\nNew=x\n[u002]\nA=2\n[u003]\nA=3\n",
       {},
       {"u003"},
       {}},
      {"CR line ends stay CR",
       "[u001]\rA=1\r",
       false,
       [](TempFolder& d) { d.Write("u001.ini", "[u001]\r\nA=1\r\nNew=x\r\n"); },
       "[u001]\rA=1\rNew=x\r",
       {},
       {},
       {}},
      {"a key name with white space before a NUL: no setting, and none made",
       std::string("[u001]\r\nK \0x=1\r\nA=1\r\n", 21),
       false,
       [](TempFolder&) {},
       std::string("[u001]\r\nK \0x=1\r\nA=1\r\n", 21),
       {},
       {},
       {}},
      {"a key added whose name a line without '=' holds: written in that line's place",
       "[u001]\r\nnokey\r\nA=1\r\n",
       false,
       [](TempFolder& d) { d.Write("u001.ini", "[u001]\r\nA=1\r\nnokey=1\r\n"); },
       "[u001]\r\nnokey=1\r\nA=1\r\n",
       {},
       {},
       {}},
      {"a key hidden by a line without '=' before it: no setting, and none made",
       "[u001]\r\nhidden\r\nA=1\r\nHIDDEN=5\r\n",
       false,
       [](TempFolder&) {},
       "[u001]\r\nhidden\r\nA=1\r\nHIDDEN=5\r\n",
       {},
       {},
       {}},
      {"an exact duplicate section: the first is the user's, the second stays unread",
       "[u001]\r\nA=1\r\n[u001]\r\nA=9\r\n",
       false,
       [](TempFolder& d) { d.Write("u001.ini", "[u001]\r\nA=2\r\n"); },
       "[u001]\r\nA=2\r\n[u001]\r\nA=9\r\n",
       {},
       {},
       {}},
      {"the user Default",
       "[Default]\r\nMU=0\r\nLanguage=ja\r\n[u001]\r\nA=1\r\n",
       false,
       [](TempFolder& d) { d.Write("Default.ini", "[Default]\r\nMU=0\r\nLanguage=en\r\n"); },
       "[Default]\r\nMU=0\r\nLanguage=en\r\n[u001]\r\nA=1\r\n",
       {},
       {},
       {}},
      {"unconverted IDs and stray files are named and left alone",
       "[u001]\r\nA=1\r\n[CON]\r\nA=1\r\n",
       false,
       [](TempFolder& d) {
         d.Write("notes.ini", "[x]\r\n[y]\r\n");
         d.Write("other.ini", "[someone]\r\nA=1\r\n");
         d.Write("empty.ini", "[empty]\r\n");
       },
       "[u001]\r\nA=1\r\n[CON]\r\nA=1\r\n",
       {"CON"},
       {},
       {},
       3},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const std::string settings = InFolder(c.settings, dir);
    dir.Write("KumoTaba.ini", settings);
    dir.Write("data/shared.kvt", "DATA");
    ASSERT_EQ(RunAll(c.copy_data).outcome, RunOutcome::Converted);
    const auto converted = UserFiles();
    c.change(dir);
    auto before = dir.Snapshot();

    RevertReport r = Revert();
    ASSERT_EQ(r.outcome, RevertOutcome::Reverted) << last_text;
    EXPECT_EQ(last_ids, (std::vector<MessageId>{MessageId::RevertConfirm, MessageId::Reverted}));
    EXPECT_EQ(dir.Read("KumoTaba.ini"), InFolder(c.reverted, dir));
    EXPECT_EQ(Probe().state, SettingsState::Ready);
    for (const RevertedUser& u : r.reverted) {
      EXPECT_EQ(SettingsOf("KumoTaba.ini", u.user_id), SettingsOf(u.user_id + ".ini.reverted", u.user_id))
          << u.user_id;
      // A user's section that comes back as it went is not said to have changed.
      if (c.reverted == c.settings) {
        EXPECT_FALSE(u.changed) << u.user_id;
      }
    }
    std::vector<std::string> kept, added, copies;
    for (const KeptUser& u : r.kept) kept.push_back(u.user_id);
    for (const RevertedUser& u : r.reverted)
      if (u.added) added.push_back(u.user_id);
    for (const DataCopyUser& u : r.data_copies) copies.push_back(u.user_id);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(copies, c.data_copies);
    EXPECT_EQ(r.left_alone.size(), c.left_alone);
    for (const std::string& id : c.kept)
      EXPECT_NE(last_text.find(id + " : "), std::string::npos) << last_text;

    // Nothing deleted: the backup kept as .old.1, each per-user file taken back set aside as
    // <ID>.ini.reverted, every other file as it was.
    auto after = dir.Snapshot();
    EXPECT_EQ(after["KumoTaba.ini.old.1"], settings);
    EXPECT_FALSE(after.contains("KumoTaba.ini.old"));
    before.erase("KumoTaba.ini");
    before.erase("KumoTaba.ini.old");
    after.erase("KumoTaba.ini");
    after.erase("KumoTaba.ini.old.1");
    ASSERT_EQ(r.set_aside.size(), r.reverted.size());
    for (const RevertedUser& u : r.reverted) {
      auto file = before.extract(u.user_id + ".ini");
      ASSERT_FALSE(file.empty()) << u.user_id;
      file.key() += ".reverted";
      before.insert(std::move(file));
    }
    EXPECT_EQ(after, before);

    // A second conversion works and gives every user the file a first conversion of the
    // single-user file gives: what that file holds, nothing of the files set aside. A user whose
    // file was deleted gets the one the first conversion wrote.
    ASSERT_EQ(RunAll(c.copy_data).outcome, RunOutcome::Converted) << last_text;
    EXPECT_EQ(dir.Read("KumoTaba.ini.old"), InFolder(c.reverted, dir));
    for (const RevertedUser& u : r.reverted)
      EXPECT_EQ(SettingsOf(u.user_id + ".ini", u.user_id), SettingsOf("KumoTaba.ini.old", u.user_id))
          << u.user_id;
    for (const std::string& id : c.kept)
      if (converted.contains(id + ".ini")) {
        EXPECT_EQ(dir.Read(id + ".ini"), converted.at(id + ".ini"));
      }
  }
}

struct Refusal {
  const char* name;
  std::map<std::string, std::string> files;
  RevertOutcome outcome;
  MessageId message;
  const char* names;  // a text the message must hold
};

// Whatever the folder cannot be reverted from, nothing changes and the box says why.
TEST_F(RevertTest, RefusalsChangeNothing) {
  const std::string marker = kFresh;
  const std::string former = "[u001]\r\nA=1\r\n";
  const Refusal cases[] = {
      {"no settings file",
       {{"u001.ini", former}},
       RevertOutcome::NoSettingsFile,
       MessageId::NothingToRevert,
       "設定は有りません"},
      {"single-user mode",
       {{"KumoTaba.ini", former}, {"KumoTaba.ini.old", "[old]\r\nA=0\r\n"}},
       RevertOutcome::NotMultiUser,
       MessageId::NothingToRevert,
       "マルチユーザモードではありません"},
      {"no backup",
       {{"KumoTaba.ini", marker}, {"u001.ini", former}},
       RevertOutcome::NoBackup,
       MessageId::RevertRefused,
       "\"KumoTaba.ini.old\"がありません"},
      {"more than the marker",
       {{"KumoTaba.ini", "; note\r\n[Default]\r\nMU=1\r\nLanguage=ja\r\n[u009]\r\nA=1\r\n"},
        {"KumoTaba.ini.old", former}},
       RevertOutcome::MarkerHoldsMore,
       MessageId::RevertRefused,
       "・; note\n・Language=ja\n・[u009]\n・A=1"},
      {"more than the marker, in UTF-16",
       {{"KumoTaba.ini", Utf16Le(u"[Default]\r\nMU=1\r\n言語=日本\r\n")}, {"KumoTaba.ini.old", former}},
       RevertOutcome::MarkerHoldsMore,
       MessageId::RevertRefused,
       "・言語=日本"},
      {"a second marker",
       {{"KumoTaba.ini", marker + "MU=1\r\n"}, {"KumoTaba.ini.old", former}},
       RevertOutcome::MarkerHoldsMore,
       MessageId::RevertRefused,
       "・MU=1"},
      {"a backup in multi-user mode",
       {{"KumoTaba.ini", marker}, {"KumoTaba.ini.old", marker}},
       RevertOutcome::BackupMultiUser,
       MessageId::RevertRefused,
       "\"KumoTaba.ini.old\"もマルチユーザモード"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    const auto before = dir.Snapshot();
    EXPECT_EQ(Revert().outcome, c.outcome);
    EXPECT_EQ(last_ids, std::vector<MessageId>{c.message});
    EXPECT_NE(last_text.find(c.names), std::string::npos) << last_text;
    EXPECT_EQ(Revert({.dry_run = true}).outcome, c.outcome);
    EXPECT_EQ(dir.Snapshot(), before);
  }
}

TEST_F(RevertTest, DryRunCancelAndStopChangeNothing) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("u001.ini", "[u001]\r\nA=2\r\n");
  const auto before = dir.Snapshot();
  RevertReport plan = Revert({.dry_run = true});
  EXPECT_EQ(plan.outcome, RevertOutcome::DryRun);
  EXPECT_TRUE(last_ids.empty());
  EXPECT_EQ(plan.kept_backup_path, dir.Path("KumoTaba.ini.old") + ".1");
  ASSERT_EQ(plan.reverted.size(), 2u);
  EXPECT_TRUE(plan.reverted[0].changed);
  ScriptedFrontEnd cancel({}, false, Answer::Cancel);
  auto fs = RealFs();
  EXPECT_EQ(Revert(cancel, *fs).outcome, RevertOutcome::Cancelled);
  EXPECT_EQ(cancel.Ids(), std::vector<MessageId>{MessageId::RevertConfirm});
  ScriptedFrontEnd stop({});
  stop.stop_after = 1;  // while the per-user files are read
  EXPECT_EQ(Revert(stop, *fs).outcome, RevertOutcome::Stopped);
  EXPECT_EQ(stop.Ids(), std::vector<MessageId>{MessageId::Stopped});
  EXPECT_EQ(dir.Snapshot(), before);
}

// Progress says its phase, so that no front end guesses it from the counts: a conversion writes
// after its confirmation and then switches; a revert reads before its confirmation and switches
// only once it is answered.
TEST_F(RevertTest, ProgressSaysItsPhase) {
  using Phases = std::vector<ScriptedFrontEnd::PhaseBegun>;
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n");
  ScriptedFrontEnd convert({"u001", "u002"});
  ASSERT_EQ(Run(convert).outcome, RunOutcome::Converted);
  EXPECT_EQ(convert.phases, (Phases{{ProgressPhase::Writing, 1}, {ProgressPhase::Switching, 1}}));
  auto fs = RealFs();
  ScriptedFrontEnd cancel({}, false, Answer::Cancel);
  ASSERT_EQ(Revert(cancel, *fs).outcome, RevertOutcome::Cancelled);
  EXPECT_EQ(cancel.phases, (Phases{{ProgressPhase::Reading, 0}}));
  ScriptedFrontEnd revert({});
  ASSERT_EQ(Revert(revert, *fs).outcome, RevertOutcome::Reverted);
  EXPECT_EQ(revert.phases, (Phases{{ProgressPhase::Reading, 0}, {ProgressPhase::Switching, 1}}));
}

// The backup and the per-user files go to the first free names, never replacing a file; a
// later conversion and revert take the next ones.
TEST_F(RevertTest, TheBackupAndThePerUserFilesGoToFreeNames) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n");
  dir.Write("KumoTaba.ini.old.1", "someone's own file");
  dir.Write("U001.INI.REVERTED", "someone's own file too");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  RevertReport plan = Revert({.dry_run = true});
  ASSERT_EQ(plan.set_aside.size(), 1u);
  EXPECT_EQ(plan.set_aside[0].file, dir.Path("u001.ini"));
  EXPECT_EQ(plan.set_aside[0].aside, dir.Path("u001.ini.reverted.2"));
  ASSERT_EQ(Revert().outcome, RevertOutcome::Reverted);
  EXPECT_NE(last_text.find("\"KumoTaba.ini.old.2\"として保存しました"), std::string::npos) << last_text;
  EXPECT_NE(last_text.find("・u001.ini → u001.ini.reverted.2"), std::string::npos) << last_text;
  dir.Write("KumoTaba.ini", "[u001]\r\nA=2\r\n");  // used in single-user mode again
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  ASSERT_EQ(Revert().outcome, RevertOutcome::Reverted);
  EXPECT_EQ(dir.Read("KumoTaba.ini.old.1"), "someone's own file");
  EXPECT_EQ(dir.Read("KumoTaba.ini.old.2"), "[u001]\r\nA=1\r\n");
  EXPECT_EQ(dir.Read("KumoTaba.ini.old.3"), "[u001]\r\nA=2\r\n");
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=2\r\n");
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
  EXPECT_EQ(dir.Read("U001.INI.REVERTED"), "someone's own file too");
  EXPECT_EQ(Profile::Parse(dir.Read("u001.ini.reverted.2"), code_page).GetString("u001", "A", ""), "1");
  EXPECT_EQ(Profile::Parse(dir.Read("u001.ini.reverted.3"), code_page).GetString("u001", "A", ""), "2");
  EXPECT_FALSE(dir.Has("u001.ini"));
}

// A revert that could not set a per-user file aside after its switch says so; the rerun sets
// aside the files whose settings the single-user file holds, and leaves one changed since.
TEST_F(RevertTest, ARerunSetsAsideWhatTheSingleUserFileHolds) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("u001.ini", "[u001]\r\nA=changed\r\n");
  FaultyFileSystem fs(RealFs());
  fs.before_change = [](int, const std::string& path) { return !path.ends_with(".reverted"); };
  ScriptedFrontEnd ui({});
  RevertReport r = Revert(ui, fs);
  ASSERT_EQ(r.outcome, RevertOutcome::Failed);
  EXPECT_TRUE(r.switched);
  EXPECT_EQ(ui.Last().id, MessageId::RevertStopped);
  EXPECT_NE(ui.Last().text.find("もう一度切り戻しを実行してください"), std::string::npos) << ui.Last().text;
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=changed\r\n[u002]\r\nA=2\r\n");
  dir.Write("u002.ini", "[u002]\r\nA=saved after the switch\r\n");

  RevertReport plan = Revert({.dry_run = true});
  EXPECT_TRUE(plan.finishing);
  ASSERT_EQ(plan.set_aside.size(), 1u);
  EXPECT_EQ(plan.set_aside[0].file, dir.Path("u001.ini"));
  ASSERT_EQ(Revert().outcome, RevertOutcome::Finished) << last_text;
  EXPECT_NE(last_text.find("・u001.ini → u001.ini.reverted"), std::string::npos) << last_text;
  EXPECT_EQ(dir.Read("u001.ini.reverted"), "[u001]\r\nA=changed\r\n");
  EXPECT_EQ(dir.Read("u002.ini"), "[u002]\r\nA=saved after the switch\r\n");
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
}

// A read-only former file (KumoTaba.ini.old, and so its kept copy) is no obstacle to going back.
TEST_F(RevertTest, AReadOnlyBackupIsNoObstacle) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  namespace fs = std::filesystem;
  fs::permissions(dir.root() / "KumoTaba.ini.old",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_EQ(Revert().outcome, RevertOutcome::Reverted) << last_text;
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=1\r\n");
  EXPECT_EQ(dir.Read("KumoTaba.ini.old.1"), "[u001]\r\nA=1\r\n");
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
  fs::permissions(dir.root() / "KumoTaba.ini.old.1", fs::perms::owner_write, fs::perm_options::add);
}

// A conversion stopped between its link and its rename, with an earlier kept backup of the same
// bytes: the revert frees KumoTaba.ini.old, and the kept backup does not become a second name
// of the settings file in use, which KumoTaba's next save in place would change.
TEST_F(RevertTest, FinishingNeverLeavesTheKeptBackupLinkedToTheSettingsFile) {
  const std::string former = "[u001]\r\nA=1\r\n";
  dir.Write("KumoTaba.ini", former);
  dir.Write("KumoTaba.ini.old.1", former);
  std::error_code linked;
  std::filesystem::create_hard_link(dir.root() / "KumoTaba.ini", dir.root() / "KumoTaba.ini.old", linked);
  if (linked) GTEST_SKIP() << "no hard links here: " << linked.message();
  ASSERT_EQ(Revert().outcome, RevertOutcome::Finished) << last_text;
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
  std::ofstream(dir.root() / "KumoTaba.ini", std::ios::binary | std::ios::in) << "[u001]\r\nA=2";  // in place
  EXPECT_EQ(dir.Read("KumoTaba.ini.old.1"), former);
}

// "MU" of section Default is the mode, never a user's setting: whatever Default.ini holds, the
// file written back is in single-user mode.
TEST_F(RevertTest, TheWrittenFileIsSingleUserWhateverDefaultIniSays) {
  dir.Write("KumoTaba.ini", "[Default]\r\nLanguage=ja\r\n[u001]\r\nA=1\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("Default.ini", "[Default]\r\nLanguage=en\r\nMU=1\r\n");
  ASSERT_EQ(Revert().outcome, RevertOutcome::Reverted);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[Default]\r\nLanguage=en\r\n[u001]\r\nA=1\r\n");
  EXPECT_EQ(Probe().state, SettingsState::Ready);
}

// A per-user file, or a new one, that changes while the revert runs: nothing is switched, and
// a rerun takes the change in.
TEST_F(RevertTest, AChangeDuringTheRunSwitchesNothing) {
  const std::function<void(TempFolder&)> changes[] = {
      [](TempFolder& d) { d.Write("u001.ini", "[u001]\r\nA=saved meanwhile\r\n"); },
      [](TempFolder& d) { d.Write("u002.ini", "[u002]\r\nA=new user\r\n"); },
      [](TempFolder& d) { d.Write("KumoTaba.ini", "[Default]\r\nMU=1\r\nX=1\r\n"); },
  };
  for (int stop = 1; stop <= 2; ++stop) {
    for (const auto& change : changes) {
      SCOPED_TRACE("changed before change " + std::to_string(stop));
      Reset();
      dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n");
      ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
      FaultyFileSystem fs(RealFs());
      fs.before_change = [&](int n, const std::string&) {
        if (n == stop) change(dir);
        return true;
      };
      ScriptedFrontEnd ui({});
      RevertReport r = Revert(ui, fs);
      EXPECT_EQ(r.outcome, RevertOutcome::FilesChanged);
      EXPECT_EQ(ui.Last().id, MessageId::RevertStopped);
      EXPECT_FALSE(r.changed_files.empty());
      EXPECT_EQ(Profile::Parse(dir.Read("KumoTaba.ini"), code_page).GetInt("Default", "MU", 0), 1);
      EXPECT_EQ(dir.Read("KumoTaba.ini.old"), "[u001]\r\nA=1\r\n");
    }
  }
  // The last folder: the marker file holds more now, so the rerun refuses; put it right and rerun.
  dir.Write("KumoTaba.ini", kFresh);
  dir.Write("u001.ini", "[u001]\r\nA=saved meanwhile\r\n");
  ASSERT_EQ(Revert().outcome, RevertOutcome::Reverted);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=saved meanwhile\r\n");
}

// Where names keep their case, a file named like a user's in other letters is another file, which
// the revert does not take in: it says so. Where they do not, it is the user's own file.
// What a per-user file holds outside its user's section is not carried, and is named.
TEST_F(RevertTest, ContentOutsideTheUsersSectionIsNamed) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("u001.ini", "PRE=1\r\n[u001]\r\nA=2\r\n\r\n[Other]\r\nB=1\r\n[u001]\r\nA=3\r\n");
  RevertReport r = Revert();
  ASSERT_EQ(r.outcome, RevertOutcome::Reverted) << last_text;
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=2\r\n");
  ASSERT_EQ(r.outside_section.size(), 1u);
  EXPECT_EQ(r.outside_section[0].user_id, "u001");
  EXPECT_EQ(r.outside_section[0].lines,
            (std::vector<std::string>{"PRE=1", "[Other]", "B=1", "[u001]", "A=3"}));
  EXPECT_EQ(r.outside_section[0].more, 0u);
  EXPECT_NE(last_text.find("u001.ini : PRE=1 / [Other] / B=1 / [u001] / A=3"), std::string::npos)
      << last_text;
}

TEST_F(RevertTest, AFileNamedLikeAUsersInOtherCaseIsNamed) {
  dir.Write("KumoTaba.ini", "[u002]\r\nA=1\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("U002.ini", "[U002]\r\nA=7\r\n");
  const bool same_name = std::filesystem::equivalent(dir.root() / "u002.ini", dir.root() / "U002.ini");
  RevertReport r = Revert();
  ASSERT_EQ(r.outcome, RevertOutcome::Reverted) << last_text;
  if (same_name) {
    EXPECT_TRUE(r.left_alone.empty());
    EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u002]\r\nA=7\r\n");
    return;
  }
  ASSERT_EQ(r.left_alone.size(), 1u);
  EXPECT_EQ(r.left_alone[0].file, dir.Path("U002.ini"));
  EXPECT_EQ(r.left_alone[0].reason, LeftAloneReason::SameUserAgain);
  EXPECT_NE(last_text.find("U002.ini"), std::string::npos) << last_text;
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u002]\r\nA=1\r\n");
}

// A user created in multi-user mode joins the file being written, but not the users of the
// backup: another .ini file of that name in other letters (possible where names keep their
// case), made while the revert runs, is a change like any new file.
TEST_F(RevertTest, ANewFileNamedLikeAUserAddedSinceStopsTheSwitch) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("new1.ini", "[new1]\r\nA=n\r\n");
  FaultyFileSystem fs(RealFs());
  fs.before_change = [&](int n, const std::string&) {
    if (n == 1) dir.Write("NEW1.INI", "[NEW1]\r\nA=other\r\n");
    return true;
  };
  ScriptedFrontEnd ui({});
  RevertReport r = Revert(ui, fs);
  if (!dir.Has("new1.ini") || std::filesystem::equivalent(dir.root() / "new1.ini", dir.root() / "NEW1.INI"))
    GTEST_SKIP() << "names here ignore letter case";
  EXPECT_EQ(r.outcome, RevertOutcome::FilesChanged);
  EXPECT_EQ(Profile::Parse(dir.Read("KumoTaba.ini"), code_page).GetInt("Default", "MU", 0), 1);
}

// A per-user file an editor saved again in UTF-16 or UTF-8: a value the former file's code page
// cannot hold keeps the former value, with the user and key named; a file that looks like UTF-8
// is taken in as Windows reads it, and said so.
TEST_F(RevertTest, TextTheFormerFileCannotHoldIsNamed) {
  const std::string yamada_utf8 = "\xE5\xB1\xB1\xE7\x94\xB0";  // 山田
  const struct {
    const char* name;
    std::string user_file;
    std::string reverted;
    std::vector<std::string> not_carried;  // keys
    bool looks_like_utf8;
  } cases[] = {
      {"UTF-16 with a character the code page lacks",
       Utf16Le(u"[u001]\r\nN=caf\u00e9\r\nA=2\r\n"),
       "[u001]\r\nN=Suzuki\r\nA=2\r\n",
       {"N"},
       false},
      {"UTF-16 that the code page holds",
       Utf16Le(u"[u001]\r\nN=\u5c71\u7530\r\nA=2\r\n"),
       "[u001]\r\nN=\x8E\x52\x93\x63\r\nA=2\r\n",
       {},
       false},
      {"UTF-8 without a mark",
       "[u001]\r\nN=" + yamada_utf8 + "\r\nA=1\r\n",
       "[u001]\r\nN=" + yamada_utf8 + "\r\nA=1\r\n",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    dir.Write("KumoTaba.ini", "[u001]\r\nN=Suzuki\r\nA=1\r\n");
    ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
    dir.Write("u001.ini", c.user_file);
    RevertReport r = Revert();
    ASSERT_EQ(r.outcome, RevertOutcome::Reverted) << last_text;
    EXPECT_EQ(dir.Read("KumoTaba.ini"), c.reverted);
    std::vector<std::string> keys;
    for (const NotCarriedKey& k : r.not_carried) {
      keys.push_back(k.key);
      EXPECT_EQ(k.user_id, "u001");
      EXPECT_NE(last_text.find("u001 : " + k.key), std::string::npos) << last_text;
    }
    EXPECT_EQ(keys, c.not_carried);
    EXPECT_EQ(r.looks_like_utf8.size(), c.looks_like_utf8 ? 1u : 0u);
    if (c.looks_like_utf8) {
      EXPECT_NE(last_text.find("UTF-8"), std::string::npos) << last_text;
    }
  }
}

TEST_F(RevertTest, UnreadableOrSectionlessPerUserFilesKeepTheBackupsSection) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n");
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  dir.Write("u002.ini", "[someone else]\r\nA=3\r\n");
  std::filesystem::remove(dir.root() / "u001.ini");
  std::filesystem::create_directory(dir.root() / "u001.ini");  // a folder: cannot be read as a file
  RevertReport r = Revert();
  ASSERT_EQ(r.outcome, RevertOutcome::Reverted) << last_text;
  ASSERT_EQ(r.kept.size(), 2u);
  EXPECT_EQ(r.kept[0].reason, KeptReason::Unreadable);
  EXPECT_EQ(r.kept[1].reason, KeptReason::NoSection);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n");
  EXPECT_NE(last_text.find("u001 : ユーザごとの設定ファイルを読み込めません"), std::string::npos)
      << last_text;
  // Files not taken back stay where they are.
  EXPECT_TRUE(r.set_aside.empty());
  EXPECT_EQ(dir.Read("u002.ini"), "[someone else]\r\nA=3\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.root() / "u001.ini"));
}

}  // namespace
}  // namespace q4t::testing
