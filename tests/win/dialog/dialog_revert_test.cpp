// Q4T.exe driven from outside: going back to single-user mode from the dialog, refused,
// cancelled and carried out, and a round trip that converts again.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "text_fit.h"
#include "window_probe.h"

#include "dialog_steps.h"

namespace dialog_test {
namespace {

// ---------------------------------------------------------------------------------------------
// Going back to single-user mode.

const std::wstring kRevertCaption = L"シングルユーザモードに戻す";
const std::string kMarker = "[Default]\r\nMU=1\r\n";

// A folder converted before: the marker file, the former file beside it, the users' files.
void ConvertedBefore(Installation& inst) {
  inst.Settings(kMarker);
  WriteBytes(inst.folder / L"KumoTaba.ini.old", TwoUsers(inst));
  WriteBytes(inst.folder / L"u001.ini", Ini({"[u001]", "Name=一郎", "Color=5"}));
  WriteBytes(inst.folder / L"u002.ini", Ini({"[u002]", "Name=二郎"}));
}

// What the revert of `inst`'s folder reports, to build the expected texts from.
q4t::RevertReport RevertOf(const Installation& inst) {
  q4t::RevertReport r;
  r.settings_path = Sjis(inst.folder / L"KumoTaba.ini");
  r.backup_path = r.settings_path + ".old";
  r.kept_backup_path = r.backup_path + ".1";
  return r;
}

TEST(Revert, TheButtonTakesTheCheckBoxsRowInAConvertedFolderWithItsFormerFile) {
  Installation inst(L"revert-state");
  ConvertedBefore(inst);
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot("state-multi-user-revert");

  EXPECT_EQ(Utf8(view.convert.text), Utf8(kMultiUser));
  EXPECT_FALSE(view.convert.enabled);
  EXPECT_TRUE(view.users.empty());
  EXPECT_FALSE(view.copy_data.visible);
  EXPECT_TRUE(view.revert.visible);
  EXPECT_TRUE(view.revert.enabled);
  EXPECT_EQ(Utf8(view.revert.text), Utf8(kRevertCaption));
  EXPECT_TRUE(view.exit.enabled);
  EXPECT_EQ(view.focus_id, IDCANCEL);
  ExpectTextsFit(view);
  ExpectLayoutMatchesTemplate(app->dialog());
  app->Key(VK_ESCAPE);
  EXPECT_TRUE(app->WaitForExit());
}

TEST(Revert, TheCommandDoesNothingWhereTheButtonIsHidden) {
  Installation inst(L"revert-hidden");
  inst.Settings(kMarker);  // converted, but the former file has gone
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  EXPECT_FALSE(app->Read().revert.visible);
  app->Command(IDC_REVERT);
  ExpectNoFurtherBox(*app);
  EXPECT_TRUE(app->Running());
  app->Click(IDCANCEL);
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

TEST(Revert, CancelAtTheConfirmationTouchesNothingAndKeepsTheDialog) {
  Installation inst(L"revert-cancel");
  ConvertedBefore(inst);
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  // The confirmation names the files it would set aside, in the former file's order of users.
  q4t::RevertReport report = RevertOf(inst);
  report.set_aside = {{Sjis(inst.folder / L"u002.ini"), Sjis(inst.folder / L"u002.ini.reverted")},
                      {Sjis(inst.folder / L"u001.ini"), Sjis(inst.folder / L"u001.ini.reverted")}};
  app->Click(IDC_REVERT);
  ExpectBox(*app, Wide(q4t::RevertConfirmMessage(report, 932, q4t::Language::Japanese).text),
            BoxIcon::Information, {IDOK, IDCANCEL}, IDCANCEL);
  ExpectNoFurtherBox(*app);
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
  const DialogView view = app->Read();
  EXPECT_TRUE(view.revert.visible);
  EXPECT_TRUE(view.revert.enabled);
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
}

struct RefusalCase {
  const char* name;
  std::string marker;
  std::string backup;  // empty: the installation's two users
  std::function<void(q4t::RevertReport&)> expect;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RevertRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RevertRefusal, SaysWhyAndChangesNothing) {
  const RefusalCase& c = GetParam();
  Installation inst(L"revert-refused");
  ConvertedBefore(inst);
  inst.Settings(c.marker);
  if (!c.backup.empty()) WriteBytes(inst.folder / L"KumoTaba.ini.old", c.backup);
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  ASSERT_TRUE(app->Read().revert.visible);

  q4t::RevertReport report = RevertOf(inst);
  c.expect(report);
  app->Click(IDC_REVERT);
  ExpectBox(*app, Wide(q4t::RevertOutcomeMessage(report, 932, q4t::Language::Japanese).text), BoxIcon::Error,
            {IDOK}, IDOK, std::string("revert-refused-") + c.name);
  ExpectNoFurtherBox(*app);
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
  EXPECT_TRUE(app->Read().revert.visible);
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(
    Revert, RevertRefusal,
    ::testing::Values(RefusalCase{"marker-holds-more", kMarker + "[u009]\r\nName=x\r\n", "",
                                  [](q4t::RevertReport& r) {
                                    r.outcome = q4t::RevertOutcome::MarkerHoldsMore;
                                    r.marker_extra = {"[u009]", "Name=x"};
                                  }},
                      RefusalCase{
                          "backup-multi-user", kMarker, kMarker + "[u001]\r\nName=a\r\n",
                          [](q4t::RevertReport& r) { r.outcome = q4t::RevertOutcome::BackupMultiUser; }}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// Convert, let users change their settings, go back from the dialog, convert again.
TEST(Revert, ARoundTripCarriesTheUsersEditsBackAndConvertsAgainToTheSameFiles) {
  Installation inst(L"round-trip");
  inst.Settings(TwoUsers(inst));
  {
    auto app = inst.Start();
    ASSERT_TRUE(app) << inst.start_error;
    ConvertToTheEnd(*app);
  }
  // In multi-user mode: u001 changes a setting, u003 is added, u002's file is lost, and a file
  // of another kind lies in the folder.
  ASSERT_TRUE(::WritePrivateProfileStringW(L"u001", L"Color", L"7", (inst.folder / L"u001.ini").c_str()));
  WriteBytes(inst.folder / L"u003.ini", Ini({"[u003]", "Name=三郎"}));
  ASSERT_TRUE(::DeleteFileW((inst.folder / L"u002.ini").c_str()));
  WriteBytes(inst.folder / L"notes.ini", Ini({"[a]", "x=1", "[b]", "y=2"}));

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  ASSERT_TRUE(app->Read().revert.visible);
  q4t::RevertReport report = RevertOf(inst);
  report.reverted = {{"u001", Sjis(inst.folder / L"u001.ini"), false, true},
                     {"u003", Sjis(inst.folder / L"u003.ini"), true, true}};
  report.kept = {{"u002", q4t::KeptReason::NoUserFile, std::nullopt, std::nullopt}};
  report.left_alone = {{Sjis(inst.folder / L"notes.ini"), q4t::LeftAloneReason::NotOneSection, std::nullopt}};
  report.set_aside = {{Sjis(inst.folder / L"u001.ini"), Sjis(inst.folder / L"u001.ini.reverted")},
                      {Sjis(inst.folder / L"u003.ini"), Sjis(inst.folder / L"u003.ini.reverted")}};
  app->Click(IDC_REVERT);
  ExpectBox(*app, Wide(q4t::RevertConfirmMessage(report, 932, q4t::Language::Japanese).text),
            BoxIcon::Information, {IDOK, IDCANCEL}, IDOK, "revert-confirm");
  report.outcome = q4t::RevertOutcome::Reverted;
  ExpectBox(*app, Wide(q4t::RevertOutcomeMessage(report, 932, q4t::Language::Japanese).text),
            BoxIcon::Warning, {IDOK}, IDOK, "revert-done");

  // Single-user again, in the same dialog: the users of the file as it is now, shown once the
  // run's thread has ended after the final box.
  EXPECT_TRUE(WaitFor(10000, [&] { return ReadControl(app->dialog(), IDOK).enabled; }));
  const DialogView view = app->Read();
  app->Screenshot("reverted-ready");
  EXPECT_EQ(view.users, (std::vector<std::wstring>{L"u001", L"u002", L"u003"}));
  EXPECT_EQ(Utf8(view.convert.text), Utf8(kConvertCaption));
  EXPECT_TRUE(view.convert.enabled);
  EXPECT_TRUE(view.copy_data.visible);
  EXPECT_TRUE(view.copy_data.enabled);
  EXPECT_FALSE(view.revert.visible);
  EXPECT_EQ(view.focus_id, IDOK);
  const std::string shared = Sjis(inst.folder / L"data\\shared.kvt");
  const ProfileView single_user = {{"u001", {{"FilePath", shared}, {"Name", Sjis(L"一郎")}, {"Color", "7"}}},
                                   {"u002", {{"FilePath", shared}, {"Name", Sjis(L"二郎")}}},
                                   {"u003", {{"Name", Sjis(L"三郎")}}}};
  EXPECT_EQ(ReadProfile(inst.folder / L"KumoTaba.ini"), single_user);
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini.old.1"), TwoUsers(inst));
  EXPECT_FALSE(ReadBytes(inst.folder / L"KumoTaba.ini.old").has_value());
  // The files taken back are set aside, nothing deleted; the others stay.
  EXPECT_EQ(ReadProfile(inst.folder / L"u001.ini.reverted"),
            (ProfileView{{"u001", {{"FilePath", shared}, {"Name", Sjis(L"一郎")}, {"Color", "7"}}}}));
  EXPECT_FALSE(ReadBytes(inst.folder / L"u001.ini").has_value());
  EXPECT_TRUE(ReadBytes(inst.folder / L"u003.ini.reverted").has_value());
  EXPECT_TRUE(ReadBytes(inst.folder / L"notes.ini").has_value());

  // And converted again from there: every user's file holds what the single-user file held.
  ConvertToTheEnd(*app);
  for (const auto& [id, keys] : single_user) {
    const std::wstring file = inst.folder / (Wide(id) + L".ini");
    EXPECT_EQ(ReadProfile(file), (ProfileView{{id, keys}})) << id;
  }
  EXPECT_EQ(ReadProfile(inst.folder / L"KumoTaba.ini"), (ProfileView{{"Default", {{"MU", "1"}}}}));
}

}  // namespace
}  // namespace dialog_test
