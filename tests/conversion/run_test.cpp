#include <filesystem>
#include <set>

#include "conversion/messages.h"
#include "conversion/outcome_terms.h"
#include "platform/path_rules.h"
#include "tests/support/profile_test_support.h"
#include "tests/support/run_fixture.h"

namespace q4t::testing {
namespace {

using RunTest = RunFixture;

constexpr char kOneUser[] = "[u001]\r\nName=Suzuki\r\nFilePath=shared.kvt\r\n";

TEST_F(RunTest, OneUserConvertsAndKeepsTheFormerFileAsBackup) {
  dir.Write("KumoTaba.ini", kOneUser);
  RunReport r = RunAll();
  EXPECT_EQ(r.outcome, RunOutcome::Converted);
  EXPECT_EQ(last_ids, (std::vector<MessageId>{MessageId::Confirm, MessageId::Done}));
  EXPECT_EQ(last_text, DoneMessage(RunReport{}, code_page.id(), Language::Japanese).text);  // names nobody
  EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::string>{
                                {"KumoTaba.ini", kFresh},
                                {"KumoTaba.ini.old", kOneUser},
                                {"u001.ini", "[u001]\r\nName=Suzuki\r\nFilePath=shared.kvt\r\n"},
                            }));
  EXPECT_EQ(Probe().state, SettingsState::AlreadyMultiUser);
}

TEST_F(RunTest, CancelAndEmptyListTouchNothing) {
  dir.Write("KumoTaba.ini", kOneUser);
  auto before = dir.Snapshot();
  ScriptedFrontEnd cancel({"u001"}, true, Answer::Cancel);
  EXPECT_EQ(Run(cancel).outcome, RunOutcome::Cancelled);
  EXPECT_EQ(cancel.Ids(), std::vector<MessageId>{MessageId::Confirm});
  ScriptedFrontEnd empty({});
  EXPECT_EQ(Run(empty).outcome, RunOutcome::EmptyList);
  EXPECT_EQ(empty.Ids(), std::vector<MessageId>{MessageId::EmptyList});
  EXPECT_EQ(empty.Last().icon, BoxIcon::Error);
  EXPECT_EQ(dir.Snapshot(), before);
}

// A per-user file there before the run is named beforehand, in the plan and the confirmation,
// with what of it stays; one that is what this run writes (a stopped run's) is adopted as it is.
TEST_F(RunTest, ExistingPerUserFilesAreNamedThenMergedIntoOrAdopted) {
  const struct {
    const char* name;
    std::string file_name, before;
    bool adopted;
    std::vector<std::string> surviving;
    std::string after;
    const char* said;  // in the confirmation
  } cases[] = {
      {"from before any conversion: merged into",
       "u001.ini",
       "; kept\r\n[u001]\r\nA=old\r\nMine=keep\r\n",
       false,
       {"Mine"},
       "; kept\r\n[u001]\r\nA=new\r\nMine=keep\r\nB=2\r\n",
       "u001.ini : Mine"},
      {"other letter case, another section: merged into",
       "U001.INI",
       "[x]\r\ny=1\r\n[U001]\r\nb=old\r\n",
       false,
       {"[x]"},
       "[x]\r\ny=1\r\n[U001]\r\nb=2\r\nA=new\r\n",
       "u001.ini : [x]"},
      {"a stopped run's: adopted",
       "u001.ini",
       "[u001]\r\nA=new\r\nB=2\r\n",
       true,
       {},
       "[u001]\r\nA=new\r\nB=2\r\n",
       "中断していた変換の続きを行います。ユーザごとの設定ファイル 1 個は"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    dir.Write("KumoTaba.ini", "[u001]\r\nA=new\r\nB=2\r\n[u002]\r\nA=2\r\n");
    dir.Write("notes.ini", "[u002]\r\nA=not a user's file\r\n");
    dir.Write(c.file_name, c.before);
    const RunReport plan = DryRun(false);
    ScriptedFrontEnd ui(Probe().users);
    const RunReport run = Run(ui);
    EXPECT_EQ(run.outcome, RunOutcome::Converted);
    for (const RunReport* r : {&plan, &run}) {
      ASSERT_EQ(r->existing_files.size(), 1u);
      EXPECT_EQ(r->existing_files[0].user_id, "u001");
      EXPECT_EQ(r->existing_files[0].adopted, c.adopted);
      EXPECT_EQ(r->existing_files[0].surviving, c.surviving);
    }
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.front().id, MessageId::Confirm);
    EXPECT_NE(ui.shown.front().text.find(c.said), std::string::npos) << ui.shown.front().text;
    EXPECT_EQ(dir.Read(c.file_name), c.after);
    EXPECT_EQ(dir.Read("u002.ini"), "[u002]\r\nA=2\r\n");
  }
}

// A settings file with a byte-order mark gives each per-user file its mark and encoding, so that
// a character the code page lacks arrives as it was (the Windows functions keep a file's
// encoding too). An existing file in the code page that cannot hold a value stops the run with
// the file and the key named, before anything is switched.
TEST_F(RunTest, PerUserFilesKeepTheSettingsFilesEncoding) {
  const std::string utf8_mark = "\xEF\xBB\xBF", cafe_utf8 = "caf\xC3\xA9", emoji = "\xF0\x9F\x98\x80";
  const struct {
    const char* name;
    std::string settings;
    std::string existing;  // u001.ini before the run, when there is one
    std::string written;   // u001.ini after it; empty when the run must stop
  } cases[] = {
      {"UTF-16", Utf16Le(u"[u001]\r\nN=caf\u00e9 \U0001F600\r\nQ=\"  \u00e9  \"\r\n"), "",
       Utf16Le(u"[u001]\r\nN=caf\u00e9 \U0001F600\r\nQ=\"  \u00e9  \"\r\n")},
      {"UTF-8 with a mark", utf8_mark + "[u001]\r\nN=" + cafe_utf8 + emoji + "\r\n", "",
       utf8_mark + "[u001]\r\nN=" + cafe_utf8 + emoji + "\r\n"},
      {"merged into a UTF-16 file", Utf16Le(u"[u001]\r\nN=caf\u00e9\r\n"),
       Utf16Le(u"[u001]\r\nMine=\u00e9\r\n"), Utf16Le(u"[u001]\r\nMine=\u00e9\r\nN=caf\u00e9\r\n")},
      {"merged into a file in the code page", Utf16Le(u"[u001]\r\nN=caf\u00e9\r\n"), "[u001]\r\nMine=1\r\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    dir.Write("KumoTaba.ini", c.settings);
    if (!c.existing.empty()) dir.Write("u001.ini", c.existing);
    RunReport r = RunAll();
    if (c.written.empty()) {
      EXPECT_EQ(r.outcome, RunOutcome::WriteFailed);
      EXPECT_EQ(dir.Read("KumoTaba.ini"), c.settings);
      EXPECT_EQ(dir.Read("u001.ini"), c.existing);
      EXPECT_NE(last_text.find("u001.ini"), std::string::npos) << last_text;
      EXPECT_NE(last_text.find("\"N\""), std::string::npos) << last_text;
      continue;
    }
    ASSERT_EQ(r.outcome, RunOutcome::Converted) << last_text;
    EXPECT_EQ(dir.Read("u001.ini"), c.written);
  }
}

// A stop asked for between users, or before anything is written, switches nothing: the report
// names the files written and, apart, the one that was there before the run; a rerun finishes.
TEST_F(RunTest, AStopSwitchesNothingAndARerunFinishes) {
  constexpr char kThree[] = "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n[u003]\r\nA=3\r\n";
  struct Case {
    const char* name;
    int stop_after;
    bool dry_run;
    std::vector<std::string> written;
  } cases[] = {
      {"before the first user", 0, false, {}},
      {"after two users", 2, false, {"u001.ini", "u002.ini"}},
      {"during a dry run", 0, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("KumoTaba.ini", kThree);
    dir.Write("u002.ini", "[u002]\r\nMine=keep\r\n");  // there before any conversion
    auto before = dir.Snapshot();
    ScriptedFrontEnd ui({"u001", "u002", "u003"});
    ui.stop_after = c.stop_after;
    auto fs = RealFs();
    ProbeResult probe = Probe();
    RunReport r = RunConversion(*fs, probe, code_page, ui, ConversionOptions{{.dry_run = c.dry_run}});
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    EXPECT_EQ(ui.Last().id, MessageId::Stopped);
    std::vector<std::string> written;
    for (const WrittenUser& u : r.converted)
      written.push_back(dir.Path(u.settings_file).substr(dir.Path("").size()));
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(r.existed_before, c.written.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{dir.Path("u002.ini")});
    EXPECT_EQ(dir.Read("KumoTaba.ini"), kThree);
    EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
    if (c.written.empty()) {
      EXPECT_EQ(dir.Snapshot(), before);
    }
    EXPECT_EQ(RunAll().outcome, RunOutcome::Converted);
    EXPECT_EQ(dir.Read("u002.ini"), "[u002]\r\nMine=keep\r\nA=2\r\n");
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
  }
}

// Every value reads back from the per-user file as it read from the settings file, white space
// and quotes included.
TEST_F(RunTest, ValuesReadBackAsTheyReadBefore) {
  dir.Write("KumoTaba.ini",
            "[u001]\r\nTheme=\"  dark  \"\r\nQuoted=\"\"x\"\"\r\nSingle='y'\r\nPlain=a b\r\nEmpty=\r\nLong=" +
                std::string(10000, 'v') + "\r\n");
  Profile before = Profile::Parse(dir.Read("KumoTaba.ini"), code_page);
  ASSERT_EQ(RunAll().outcome, RunOutcome::Converted);
  Profile after = Profile::Parse(dir.Read("u001.ini"), code_page);
  ASSERT_EQ(after.KeyNames("u001"), before.KeyNames("u001"));
  for (const std::string& key : before.KeyNames("u001"))
    EXPECT_EQ(after.Value("u001", key), before.Value("u001", key)) << key;
}

TEST_F(RunTest, SectionWithoutKeysGetsNoFile) {
  dir.Write("KumoTaba.ini", "[empty]\r\n[u001]\r\nA=1\r\n");
  RunReport r = RunAll();
  EXPECT_EQ(r.outcome, RunOutcome::Converted);
  EXPECT_FALSE(dir.Has("empty.ini"));
  EXPECT_TRUE(dir.Has("u001.ini"));
}

// Unsafe IDs are named before anything happens and after, and nothing is written for them.
TEST_F(RunTest, UnsafeUserIdsAreSkippedAndNamed) {
  dir.Write("KumoTaba.ini",
            "[u001]\r\nA=1\r\n[CON]\r\nA=1\r\n[kumotaba]\r\nA=1\r\n[U001]\r\nA=2\r\n[x.]\r\nA=1\r\n");
  ScriptedFrontEnd ui({"CON", "kumotaba", "u001", "U001", "x."});
  RunReport r = Run(ui);
  ASSERT_EQ(r.outcome, RunOutcome::Converted);
  ASSERT_EQ(ui.Ids(), (std::vector<MessageId>{MessageId::Confirm, MessageId::Done}));
  EXPECT_EQ(ui.shown[1].icon, BoxIcon::Warning);
  const std::vector<std::pair<std::string, SkipReason>> expected = {{"CON", SkipReason::DeviceName},
                                                                    {"kumotaba", SkipReason::SettingsName},
                                                                    {"U001", SkipReason::Duplicate},
                                                                    {"x.", SkipReason::TrailingSpaceOrDot}};
  std::vector<std::pair<std::string, SkipReason>> skipped;
  for (const SkippedUser& s : r.skipped) skipped.emplace_back(s.user_id, s.reason);
  EXPECT_EQ(skipped, expected);
  // Both boxes name them (the wording is pinned in messages_test).
  EXPECT_EQ(ui.shown[0].text, ConfirmMessage(r, code_page.id(), Language::Japanese).text);
  EXPECT_EQ(ui.shown[1].text, DoneMessage(r, code_page.id(), Language::Japanese).text);
  EXPECT_NE(ui.shown[0].text, ConfirmMessage(RunReport{}, code_page.id(), Language::Japanese).text);
  EXPECT_EQ(r.converted.size(), 1u);
  auto files = dir.Snapshot();
  EXPECT_EQ(files.size(), 3u);  // the fresh file, the backup and u001.ini only
  EXPECT_EQ(dir.Read("u001.ini"), "[u001]\r\nA=1\r\n");
}

// IDs that are no text in the code page have no file name on any platform: they are skipped
// before anything is written, with a Japanese reason, and the other users are converted.
TEST_F(RunTest, IdsNotValidInTheCodePageAreSkippedAndNamed) {
  const std::string half = "\x82\x20x", row = "u\x85\x40", lone = "u001\x8e";
  // A name ends at a NUL byte, so the last one is listed with its lead byte at the end.
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[" + half + "]\r\nA=2\r\n[" + row + "]\r\nA=3\r\n[" + lone +
                                std::string(1, '\0') + "]\r\nA=4\r\n");
  ASSERT_EQ(Probe().users, (std::vector<std::string>{"u001", half, row, lone}));
  ScriptedFrontEnd ui({half, lone, row, "u001"});
  RunReport r = Run(ui);
  ASSERT_EQ(r.outcome, RunOutcome::Converted);
  ASSERT_EQ(ui.Ids(), (std::vector<MessageId>{MessageId::Confirm, MessageId::Done}));
  ASSERT_EQ(r.skipped.size(), 3u);
  for (const SkippedUser& s : r.skipped) EXPECT_EQ(s.reason, SkipReason::NotInCodePage) << s.user_id;
  // Each is named with the reason; how an undecodable byte is shown is the system's affair.
  for (const Message& m : ui.shown) {
    std::size_t named = 0;
    for (std::size_t at = 0;
         (at = m.text.find(" : 文字として読めないバイトを含みます", at)) != std::string::npos; ++at)
      ++named;
    EXPECT_EQ(named, 3u) << m.text;
    EXPECT_NE(m.text.find("\n・u001"), std::string::npos) << m.text;
    EXPECT_EQ(m.text.find("code page"), std::string::npos) << m.text;
  }
  EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::string>{
                                {"KumoTaba.ini", kFresh},
                                {"KumoTaba.ini.old", dir.Read("KumoTaba.ini.old")},
                                {"u001.ini", "[u001]\r\nA=1\r\n"},
                            }));
  EXPECT_EQ(Profile::Parse(dir.Read("KumoTaba.ini.old"), code_page).SectionNames().size(), 4u);
}

// A run in which no user would get a settings file would switch and leave every user's
// settings in the backup only: it is refused before anything is written, in the dry run too,
// and every user is named with the reason.
TEST_F(RunTest, NoUserToConvertIsRefusedBeforeAnythingIsWritten) {
  std::string utf16;  // "[u001]\r\nA=1\r\n" in UTF-16 without a byte-order mark
  for (char c : std::string("[u001]\r\nA=1\r\n")) utf16 += {c, '\0'};
  const struct {
    const char* name;
    std::string settings;
    std::vector<std::pair<std::string, SkipReason>> skipped;
  } cases[] = {
      {"a device name", "[CON]\r\nFilePath=shared.kvt\r\n", {{"CON", SkipReason::DeviceName}}},
      {"UTF-16 read as code page 932", utf16, {{"", SkipReason::Empty}}},
      {"unsafe and without keys",
       "[a.]\r\nA=1\r\n[empty]\r\n[KUMOTABA]\r\nA=1\r\n",
       {{"a.", SkipReason::TrailingSpaceOrDot},
        {"empty", SkipReason::NoKeys},
        {"KUMOTABA", SkipReason::SettingsName}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("KumoTaba.ini", c.settings);
    const auto before = dir.Snapshot();
    for (bool dry_run : {false, true}) {
      RunReport r = dry_run ? DryRun(false) : RunAll(true);
      EXPECT_EQ(r.outcome, RunOutcome::NoUserToConvert);
      std::vector<std::pair<std::string, SkipReason>> skipped;
      for (const SkippedUser& u : r.skipped) skipped.emplace_back(u.user_id, u.reason);
      EXPECT_EQ(skipped, c.skipped);
      EXPECT_TRUE(r.converted.empty());
      EXPECT_EQ(dir.Snapshot(), before);
    }
    // The box says it in place of the confirmation, naming every user.
    EXPECT_EQ(last_ids, std::vector<MessageId>{MessageId::NoUserToConvert});
    for (const auto& [id, reason] : c.skipped)
      EXPECT_NE(last_text.find("\n・" + (id.empty() ? std::string("(空)") : id) + " : " +
                               SkipReasonText(reason, Language::Japanese)),
                std::string::npos)
          << last_text;
  }
}

// Of IDs equal ignoring letter case, the one whose section comes first in the file (the one
// Windows reads under either spelling) is converted, whatever order the list shows them in.
TEST_F(RunTest, OfIdsEqualIgnoringCaseTheFirstInTheFileIsConverted) {
  const std::string full_ab = "\x82\x60\x82\x61", full_ab_small = "\x82\x81\x82\x82";  // ＡＢ, ａｂ
  dir.Write("KumoTaba.ini", "[b]\r\nK=b\r\n[A]\r\nK=A\r\n[a]\r\nK=a\r\n[ab]\r\nK=ab\r\n[Ab]\r\nK=Ab\r\n[" +
                                full_ab + "]\r\nK=1\r\n[" + full_ab_small +
                                "]\r\nK=2\r\n[Z]\r\nK=Z\r\n[z]\r\nK=z\r\n");
  const std::vector<std::vector<std::string>> lists = {
      {"b", "A", "a", "ab", "Ab", full_ab, full_ab_small, "Z", "z"},  // file order
      {"z", "Z", full_ab_small, full_ab, "Ab", "ab", "a", "A", "b"},  // reversed
      {"a", "A", "Ab", "ab", full_ab_small, full_ab, "b", "z", "Z"},  // as a sorted list box may hold them
  };
  for (const auto& list : lists) {
    ScriptedFrontEnd ui(list);
    RunReport plan = RunConversion(*RealFs(), Probe(), code_page, ui, ConversionOptions{{.dry_run = true}});
    std::set<std::string> converted, skipped;
    for (const WrittenUser& u : plan.converted) converted.insert(u.user_id);
    for (const SkippedUser& u : plan.skipped) {
      EXPECT_EQ(u.reason, SkipReason::Duplicate) << u.user_id;
      skipped.insert(u.user_id);
    }
    EXPECT_EQ(converted, (std::set<std::string>{"b", "A", "ab", full_ab, "Z"}));
    EXPECT_EQ(skipped, (std::set<std::string>{"a", "Ab", full_ab_small, "z"}));
  }
  ScriptedFrontEnd ui(lists.back());
  ASSERT_EQ(Run(ui).outcome, RunOutcome::Converted);
  EXPECT_EQ(dir.Read("A.ini"), "[A]\r\nK=A\r\n");  // the section Windows reads, under its spelling
  EXPECT_EQ(dir.Read("Z.ini"), "[Z]\r\nK=Z\r\n");
}

// A file that looks like UTF-8 is read in the ANSI code page as Windows reads it, and the run
// says so, unless a code page was asked for or the file says what it is.
TEST_F(RunTest, AFileThatLooksLikeUtf8IsReadAsWindowsReadsItAndSaidSo) {
  const std::string yamada_utf8 = "\xE5\xB1\xB1\xE7\x94\xB0", yamada_932 = "\x8E\x52\x93\x63";  // 山田
  const struct {
    const char* name;
    std::string settings;
    bool code_page_asked;
    bool said;
  } cases[] = {
      {"UTF-8 without a mark", "[" + yamada_utf8 + "]\r\nA=1\r\n", false, true},
      {"the same, code page asked for", "[" + yamada_utf8 + "]\r\nA=1\r\n", true, false},
      {"UTF-8 with a mark", "\xEF\xBB\xBF[" + yamada_utf8 + "]\r\nA=1\r\n", false, false},
      {"code page 932", "[" + yamada_932 + "]\r\nA=1\r\n", false, false},
      {"ASCII only", "[u001]\r\nA=1\r\n", false, false},
      {"not UTF-8 after a while", "[u001]\r\nA=" + yamada_utf8 + "\r\n[" + yamada_932 + "]\r\nA=1\r\n", false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("KumoTaba.ini", c.settings);
    ScriptedFrontEnd ui(Probe().users);
    RunReport plan = RunConversion(*RealFs(), Probe(), code_page, ui,
                                   ConversionOptions{{.dry_run = true}, c.code_page_asked});
    EXPECT_EQ(plan.looks_like_utf8, c.said);
    EXPECT_EQ(plan.outcome, RunOutcome::DryRun);  // read all the same
    EXPECT_TRUE(plan.skipped.empty());
  }
  // The confirmation says it; the dialog shows the same box.
  dir.Write("KumoTaba.ini", "[" + yamada_utf8 + "]\r\nA=1\r\n");
  ScriptedFrontEnd ui(Probe().users, false, Answer::Cancel);
  RunReport r = Run(ui);
  ASSERT_EQ(ui.Ids(), std::vector<MessageId>{MessageId::Confirm});
  EXPECT_TRUE(r.looks_like_utf8);
  EXPECT_EQ(ui.Last().text, ConfirmMessage(r, code_page.id(), Language::Japanese).text);
  EXPECT_NE(ui.Last().text, ConfirmMessage(RunReport{}, code_page.id(), Language::Japanese).text);
}

// An ID whose file name this system cannot make is skipped by the dry run and the run alike,
// never given a cut name, and the others are converted. 85 kanji are 170 bytes in code page 932
// and 85 UTF-16 units, a name Windows takes, but 255 bytes of UTF-8 before ".ini".
TEST_F(RunTest, AnIdTooLongForAFileNameIsSkippedNotCut) {
  std::string kanji;
  for (int i = 0; i < 85; ++i) kanji += "\x8e\x52";  // 山
#ifdef _WIN32
  constexpr bool kKanjiFits = true;
#else
  constexpr bool kKanjiFits = false;
#endif
  const struct {
    const char* name;
    std::string id;
    bool fits;
  } cases[] = {
      {"longer than a path", std::string(kMaxPath, 'x'), false},
      {"300 characters", std::string(300, 'x'), false},
      {"85 kanji", kanji, kKanjiFits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wine keeps its files on a Linux file system, where a name Windows takes does not fit.
    if (c.fits && c.id.size() > 100) continue;
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[" + c.id + "]\r\nA=1\r\n[u002]\r\nA=2\r\n");
    RunReport plan = DryRun(/*copy_data=*/false);
    RunReport r = RunAll();
    ASSERT_EQ(r.outcome, RunOutcome::Converted) << last_text;
    EXPECT_EQ(plan.converted.size(), r.converted.size());
    EXPECT_EQ(r.converted.size(), c.fits ? 3u : 2u);
    ASSERT_EQ(plan.skipped.size(), c.fits ? 0u : 1u);
    ASSERT_EQ(r.skipped.size(), c.fits ? 0u : 1u);
    if (!c.fits) {
      EXPECT_EQ(r.skipped.front().reason, SkipReason::PathTooLong);
      EXPECT_EQ(plan.skipped.front().reason, SkipReason::PathTooLong);
    }
    EXPECT_TRUE(dir.Has("u002.ini"));
  }
}

// A folder that holds a user's per-user file name: found before anything is written, by the dry
// run and the run alike; no user's file is written and nothing is switched.
TEST_F(RunTest, AFolderInThePlaceOfAPerUserFileStopsTheRunBeforeItWrites) {
  const std::string settings = "[u000]\r\nA=0\r\n[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n";
  dir.Write("KumoTaba.ini", settings);
  std::filesystem::create_directories(dir.root() / "U001.ini");
  const auto before = dir.Snapshot();
  RunReport plan = DryRun(/*copy_data=*/false);
  EXPECT_EQ(plan.outcome, RunOutcome::WriteFailed);
  RunReport r = RunAll();
  EXPECT_EQ(r.outcome, RunOutcome::WriteFailed);
  EXPECT_EQ(last_ids, std::vector<MessageId>{MessageId::WriteFailed});  // before the confirmation
  ASSERT_EQ(r.write_errors.size(), 1u);
  EXPECT_EQ(r.write_errors.front().path, plan.write_errors.front().path);
  EXPECT_NE(last_text.find("u001.ini"), std::string::npos) << last_text;
  // It says that no per-user file was written yet.
  EXPECT_EQ(last_text,
            WriteFailedMessage(r, code_page.id(), Language::Japanese, /*nothing_written=*/true).text);
  EXPECT_EQ(dir.Snapshot(), before);
}

TEST_F(RunTest, AnExistingBackupStopsEverythingBeforeAnyChange) {
  dir.Write("KumoTaba.ini", kOneUser);
  dir.Write("KumoTaba.ini.old", "[earlier]\r\nA=1\r\n");
  auto before = dir.Snapshot();
  RunReport r = RunAll();
  EXPECT_EQ(r.outcome, RunOutcome::BackupExists);
  EXPECT_EQ(last_ids, std::vector<MessageId>{MessageId::BackupExists});
  EXPECT_EQ(dir.Snapshot(), before);
}

TEST_F(RunTest, AFailedPerUserWriteSwitchesNothing) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n[u003]\r\nA=3\r\n");
  FaultyFileSystem fs(RealFs());
  fs.before_change = [](int, const std::string& path) { return path.find("u002.ini") == std::string::npos; };
  ScriptedFrontEnd ui({"u001", "u002", "u003"});
  RunReport r = Run(ui, fs);
  EXPECT_EQ(r.outcome, RunOutcome::WriteFailed);
  EXPECT_EQ(ui.Ids(), (std::vector<MessageId>{MessageId::Confirm, MessageId::WriteFailed}));
  EXPECT_NE(ui.Last().text.find("u002.ini"), std::string::npos) << ui.Last().text;
  // It says that the files written are left in place, not that none was written.
  EXPECT_EQ(ui.Last().text,
            WriteFailedMessage(r, code_page.id(), Language::Japanese, /*nothing_written=*/false).text);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n[u003]\r\nA=3\r\n");
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
  EXPECT_TRUE(dir.Has("u001.ini"));  // written files stay; a rerun merges into them
  EXPECT_TRUE(dir.Has("u003.ini"));
  EXPECT_EQ(RunAll().outcome, RunOutcome::Converted);
}

TEST_F(RunTest, SettingsChangedDuringTheRunSwitchNothing) {
  dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n");
  FaultyFileSystem fs(RealFs());
  fs.before_change = [&](int n, const std::string&) {
    if (n == 1) dir.Write("KumoTaba.ini", "[u001]\r\nA=changed\r\n[u002]\r\nA=2\r\n");  // KumoTaba saves
    return true;
  };
  ScriptedFrontEnd ui({"u001", "u002"});
  RunReport r = Run(ui, fs);
  EXPECT_EQ(r.outcome, RunOutcome::SettingsChanged);
  EXPECT_EQ(ui.Last().id, MessageId::SettingsChanged);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), "[u001]\r\nA=changed\r\n[u002]\r\nA=2\r\n");
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
}

TEST_F(RunTest, ChangedBetweenProbeAndRunIsCaughtBeforeWriting) {
  dir.Write("KumoTaba.ini", kOneUser);
  ProbeResult probe = Probe();
  dir.Write("KumoTaba.ini", "[u001]\r\nName=Other\r\n");
  ScriptedFrontEnd ui({"u001"});
  auto fs = RealFs();
  EXPECT_EQ(RunConversion(*fs, probe, code_page, ui).outcome, RunOutcome::SettingsChanged);
  EXPECT_FALSE(dir.Has("u001.ini"));
}

TEST_F(RunTest, AFailedSwitchLeavesSingleUserModeWorking) {
  dir.Write("KumoTaba.ini", kOneUser);
  FaultyFileSystem fs(RealFs());
  fs.before_change = [](int, const std::string& path) {
    return path.find("KumoTaba.ini") == std::string::npos;
  };
  ScriptedFrontEnd ui({"u001"});
  RunReport r = Run(ui, fs);
  EXPECT_EQ(r.outcome, RunOutcome::SwitchFailed);
  EXPECT_EQ(ui.Last().id, MessageId::SwitchFailed);
  EXPECT_EQ(dir.Read("KumoTaba.ini"), kOneUser);
  EXPECT_FALSE(dir.Has("KumoTaba.ini.old"));
}

struct CopyCase {
  const char* name;
  std::string file_path;  // the user's FilePath ("" for none); relative to the test folder
  bool make_source, make_target;
  bool earlier_user_file;  // u001.ini, from an interrupted earlier run, names the target already
  std::optional<CopyFailure> problem;
  const char* per_user_file_path;  // the FilePath in u001.ini afterwards (nullptr: key absent)
};

// The files and copies of a report, and the copies not made with the reason, as one comparable text.
std::string Described(const RunReport& r) {
  std::string out;
  for (const WrittenUser& u : r.converted)
    out += u.user_id + " " + u.settings_file + " " + u.data_file + "\n";
  for (const CopyProblem& p : r.copy_problems)
    out += p.user_id + " " + p.source + " " + p.target + " " + CopyFailureName(p.reason) + "\n";
  return out;
}

// Data copies: made without overwriting; a copy not made is named and the user keeps the
// shared file.
TEST_F(RunTest, DataCopies) {
  const CopyCase cases[] = {
      {"copied", "data/shared.kvt", true, false, false, std::nullopt, "data/u001.kvt"},
      {"other extension", "data/SHARED.DAT", true, false, false, std::nullopt, "data/u001.kvt"},
      {"source missing", "data/shared.kvt", false, false, false, CopyFailure::SourceMissing,
       "data/shared.kvt"},
      {"target exists", "data/shared.kvt", true, true, false, CopyFailure::TargetExists, "data/shared.kvt"},
      {"no FilePath", "", false, false, false, CopyFailure::SourceMissing, nullptr},
      {"already the user's own", "data/u001.kvt", true, false, false, std::nullopt, "data/u001.kvt"},
      // An earlier conversion's copy, used since, then gone back from: not the shared file's
      // bytes, so not the user's copy now, whatever the per-user file left from then says.
      {"an earlier copy that differs", "data/shared.kvt", true, true, true, CopyFailure::TargetExists,
       "data/shared.kvt"},
      {"a folder", "data/x.kvt/", true, false, false, CopyFailure::SourceIsFolder, "data/x.kvt/"},
      {"the folder itself", ".", false, false, false, CopyFailure::SourceIsFolder, "."},
      {"the settings file", "KumoTaba.ini", false, false, false, CopyFailure::SettingsFile, "KumoTaba.ini"},
      {"another .ini of the folder", "other.INI", true, false, false, CopyFailure::SettingsFile, "other.INI"},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root() / "data");
    std::string fp = c.file_path.empty() ? "" : dir.Path(c.file_path);
    dir.Write("KumoTaba.ini", "[u001]\r\nA=1\r\n" + (fp.empty() ? std::string() : "FilePath=" + fp + "\r\n"));
    const bool folder = c.file_path.ends_with('/');
    if (c.make_source && folder) std::filesystem::create_directories(dir.root() / c.file_path);
    if (c.make_source && !folder) dir.Write(c.file_path, "DATA");
    if (c.make_target) dir.Write("data/u001.kvt", "MINE");
    if (c.earlier_user_file)
      dir.Write("u001.ini", "[u001]\r\nFilePath=" + dir.Path("data/u001.kvt") + "\r\n");
    const auto before = dir.Snapshot();
    RunReport plan = DryRun(/*copy_data=*/true);
    EXPECT_EQ(dir.Snapshot(), before);  // a dry run touches nothing
    RunReport r = RunAll(/*copy_data=*/true);
    // The dry run foretold exactly what the run did.
    EXPECT_EQ(Described(plan), Described(r));
    ASSERT_EQ(r.outcome, RunOutcome::Converted);
    ASSERT_EQ(r.copy_problems.size(), c.problem ? 1u : 0u);
    if (c.problem) {
      EXPECT_EQ(r.copy_problems[0].reason, *c.problem);
      EXPECT_EQ(last_text,
                DoneMessage(r, code_page.id(), Language::Japanese).text);  // names the copy not made
    }
    auto user = Profile::Parse(dir.Read("u001.ini"), code_page);
    EXPECT_EQ(user.Value("u001", "FilePath"), c.per_user_file_path
                                                  ? std::optional<std::string>(dir.Path(c.per_user_file_path))
                                                  : std::nullopt);
    if (c.make_target) {
      EXPECT_EQ(dir.Read("data/u001.kvt"), "MINE");  // never overwritten
    } else if (c.make_source && !c.problem) {
      EXPECT_EQ(dir.Read("data/u001.kvt"), "DATA");
    }
    if (c.problem && !c.make_target) {
      EXPECT_EQ(dir.Snapshot().size(), 3u + (c.make_source && !folder ? 1u : 0u));  // no copy anywhere
    }
    EXPECT_TRUE(!c.make_source || folder || dir.Read(c.file_path) == "DATA");  // the shared file stays
  }
}

// A FilePath that names the user's own data file already, as Windows finds names (letter case
// ignored, in double-byte names too) or as a second name of that very file: nothing is copied
// or reported, and FilePath stays exactly as it was. A different file that merely holds the
// same bytes is another matter: it is taken as the copy an earlier run made.
TEST_F(RunTest, ADataFileThatIsTheUsersOwnIsNotCopied) {
  const std::string yamada = "\x8e\x52\x93\x63", ab = "\x82\x60\x82\x61";  // 山田, ＡＢ
  const struct {
    const char* name;
    std::string user;
    std::string file;       // the file FilePath names, in the folder (code page 932); "": none
    const char* second;     // another name given to that file, or nullptr
    std::string file_path;  // FilePath's file name
    bool adopted;           // a different file at the user's data path, taken as the copy
  } cases[] = {
      {"the same name in other case", "u001", "U001.KVT", nullptr, "U001.KVT", false},
      {"the same name in other case, not there", "u001", "", nullptr, "U001.KVT", false},
      {"a Japanese name", yamada, yamada + ".KVT", nullptr, yamada + ".KVT", false},
      {"full-width letters in other case", ab, "\x82\x81\x82\x82.kvt", nullptr, "\x82\x81\x82\x82.kvt",
       false},  // ａｂ
      {"a second name of the file", "u001", "u001.kvt", "shared.kvt", "shared.kvt", false},
      {"a different file with the same bytes", "u001", "u001.kvt", nullptr, "shared.kvt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.root());
    std::filesystem::create_directories(dir.root());
    auto fs = RealFs();
    const std::string file_path = dir.Path("") + c.file_path;
    if (!c.file.empty()) {
      ASSERT_TRUE(fs->WriteFileReplace(dir.Path("") + c.file, "DATA"));
    }
    if (c.second) std::filesystem::create_hard_link(dir.root() / "u001.kvt", dir.root() / c.second);
    if (c.adopted) {
      ASSERT_TRUE(fs->WriteFileReplace(file_path, "DATA"));
    }
    ASSERT_TRUE(fs->WriteFileReplace(SettingsPath(), "[" + c.user + "]\r\nFilePath=" + file_path + "\r\n"));
    const auto before = dir.Snapshot();

    RunReport plan = DryRun(/*copy_data=*/true);
    RunReport r = RunAll(/*copy_data=*/true);
    EXPECT_EQ(Described(plan), Described(r));
    ASSERT_EQ(r.outcome, RunOutcome::Converted);
    EXPECT_TRUE(r.copy_problems.empty());
    ASSERT_EQ(r.converted.size(), 1u);
    const std::string own = dir.Path("") + c.user + ".kvt";
    EXPECT_EQ(r.converted.front().data_file, c.adopted ? own : "");
    auto user_file = fs->ReadFile(dir.Path("") + c.user + ".ini");
    ASSERT_TRUE(user_file.ok());
    EXPECT_EQ(Profile::Parse(*user_file, code_page).Value(c.user, "FilePath"), c.adopted ? own : file_path);
    // No data file was made or changed: the folder holds what it held, and the converted files.
    auto after = dir.Snapshot();
    for (const auto& [name, bytes] : before) {
      if (name != "KumoTaba.ini") {
        EXPECT_EQ(after[name], bytes) << name;
      }
    }
    EXPECT_EQ(after.size(), before.size() + 2);  // the per-user file and the backup
  }
}

TEST_F(RunTest, ConvertsInListOrderAndAsksForTheCheckBoxPerUser) {
  dir.Write("KumoTaba.ini",
            "[b]\r\nFilePath=" + dir.Path("s.kvt") + "\r\n[a]\r\nFilePath=" + dir.Path("s.kvt") + "\r\n");
  dir.Write("s.kvt", "DATA");
  struct Toggling : ScriptedFrontEnd {
    using ScriptedFrontEnd::ScriptedFrontEnd;
    // Checked until the run asks for its first user (the plan before the confirmation asks for
    // every user once first), then unchecked.
    bool CopyDataChecked() override { return asked++ <= 2; }
    int asked = 0;
  } ui({"a", "b"});
  RunReport r = Run(ui);
  ASSERT_EQ(r.converted.size(), 2u);
  EXPECT_EQ(r.converted.front().user_id, "a");
  EXPECT_TRUE(dir.Has("a.kvt"));
  EXPECT_FALSE(dir.Has("b.kvt"));
}

}  // namespace
}  // namespace q4t::testing
