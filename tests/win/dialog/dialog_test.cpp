// Q4T.exe driven from outside, as a user drives it: each test copies the program into a fresh
// folder with a settings file, starts it, reads its dialog and message boxes, clicks, and
// checks the folder afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app_session.h"
#include "conversion/messages.h"
#include "conversion/outcomes.h"
#include "help_listener.h"
#include "installation.h"
#include "remote_ui.h"
#include "res/resource.h"
#include "test_folder.h"
#include "text_fit.h"
#include "window_probe.h"

namespace dialog_test {
namespace {

// The dialog's own texts, from its template. The texts of the boxes and of the convert button's
// states come from the conversion's messages, whose wording messages_test pins.
const std::wstring kConvertCaption = L"設定ファイルの変換";
// The captions here are literals that must stay equal to the text in the dialog template. Changing
// a caption there means changing it here too, or the state tests fail.
const std::wstring kExitCaption = L"終了";
const std::wstring kLabel = L"現在利用中のユーザ : ";
const std::wstring kCopyDataCaption = L"既存のデータファイルもユーザごとに複製";

// The box texts are built from a default RunReport, so they are the wording for a run with no
// skipped users, no copy problems and no UTF-8 notice. Tests that expect such entries fill in a
// report of their own and build the text from that.
const std::wstring kCopyDataWarning = Wide(q4t::CopyDataWarningMessage().text);
const std::wstring kConfirm = Wide(q4t::ConfirmMessage(q4t::RunReport{}, 932).text);
const std::wstring kDone = Wide(q4t::DoneMessage(q4t::RunReport{}, 932).text);
const std::wstring kNotConverted = Wide(q4t::EmptyListMessage().text);

// Two users sharing one data file, written as KumoTaba writes it.
std::string TwoUsers(const Installation& inst) {
  // This only names the data file. A test that needs the file to exist creates it itself, as
  // FullRun does; the tests that stop before converting leave it absent.
  const std::string shared = Utf8(inst.folder / L"data\\shared.kvt");
  // u002 stands before u001, so file order differs from sorted order, and only u001 has a Color
  // key. FullRun relies on that difference to see that each user's own keys end up in that user's
  // file.
  return Ini(
      {"[u002]", "FilePath=" + shared, "Name=二郎", "[u001]", "FilePath=" + shared, "Name=一郎", "Color=3"});
}

// The system's reason for a failure arrives in the box as text, not as undecodable bytes.
void ExpectReadable(const std::wstring& text) {
  // U+FFFD is the character a decoder puts in place of bytes it cannot decode, so finding one
  // means the reason was read in the wrong code page.
  EXPECT_EQ(text.find(L'\uFFFD'), std::wstring::npos) << "undecodable bytes in: " << Utf8(text);
}

void ExpectNoFurtherBox(const AppSession& app) {
  // A pass means that no box came up during this wait, so each call costs the test that time.
  // Shortening the wait makes the check weaker.
  auto box = app.WaitForBox(1500);
  EXPECT_FALSE(box.has_value()) << "unexpected box: " << Utf8(box ? box->text : L"");
}

// The box the test expects next: read, compared, photographed, answered.
void ExpectBox(const AppSession& app, const std::wstring& text, BoxIcon icon, const std::vector<int>& buttons,
               int answer, const std::string& screenshot = {}) {
  auto box = app.WaitForBox();
  // ASSERT returns from this helper only. When the box is missing the test is marked as failed,
  // but the caller still carries on with its next step.
  ASSERT_TRUE(box.has_value()) << "no message box appeared; expected: " << Utf8(text);
  EXPECT_EQ(box->owner, app.dialog());
  EXPECT_EQ(Utf8(box->caption), "Q4T");
  // Texts are compared as UTF-8 rather than as wide strings, so that a failure prints readable
  // Japanese instead of escaped code units.
  EXPECT_EQ(Utf8(box->text), Utf8(text));
  EXPECT_EQ(box->icon, icon);
  EXPECT_EQ(box->buttons, buttons);
  // OK must be the default button in each box checked here, even where the test goes on to answer
  // with Cancel.
  EXPECT_EQ(box->default_button, IDOK);
  // The picture has to come before the answer, because the answer closes the box.
  if (!screenshot.empty()) app.Screenshot(screenshot);
  EXPECT_TRUE(app.Answer(*box, answer));
}

// ---------------------------------------------------------------------------------------------
// States in which nothing can be converted.

struct UnavailableCase {
  const char* name;
  // Runs before the folder snapshot and before the program starts, so whatever it sets up counts
  // as the state that must be left unchanged.
  std::function<void(Installation&)> prepare;
  std::wstring status;
  // GoogleTest finds this by argument-dependent lookup and prints the case name in its messages;
  // without it the parameter would be shown as raw bytes.
  friend void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }
};

class UnavailableState : public ::testing::TestWithParam<UnavailableCase> {};

// The case name does three jobs: it names the installation folder, the screenshot and, with its
// hyphens replaced, the test itself.
TEST_P(UnavailableState, ShowsTheReasonOnTheDisabledButtonAndOffersOnlyExit) {
  const UnavailableCase& c = GetParam();
  Installation inst(Wide(c.name));
  c.prepare(inst);
  // Taken after prepare and before the start, so the comparison at the end shows only what the
  // program did.
  const FolderContents before = Snapshot(inst.folder.path());

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot(std::string("state-") + c.name);

  EXPECT_EQ(Utf8(view.caption), "Q4T");
  // The reason is not shown in a box: the convert button itself carries the status text in place
  // of its usual caption.
  EXPECT_EQ(Utf8(view.convert.text), Utf8(c.status));
  EXPECT_FALSE(view.convert.enabled);
  EXPECT_FALSE(view.copy_data.enabled);
  EXPECT_EQ(view.copy_data_check, BST_UNCHECKED);
  EXPECT_TRUE(view.users.empty());
  EXPECT_TRUE(view.exit.enabled);
  EXPECT_EQ(Utf8(view.exit.text), Utf8(kExitCaption));
  // With the convert button disabled, focus has to start on the exit button. In the Ready state it
  // starts on IDOK instead.
  EXPECT_EQ(view.focus_id, IDCANCEL);
  ExpectTextsFit(view);

  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

// A settings path of 262 bytes for an executable path of 257: the program starts, the
// settings file cannot be named.
void MakeDeepFolder(Installation& inst) {
  std::wstring deep = inst.folder.path();
  // 249 characters leave room for "\Q4T.exe" (8 more, 257), which stays below the Windows limit of
  // 260 with its terminating null, while "\KumoTaba.ini" (13 more, 262) goes over it. Renaming
  // either file means working out this number again.
  const std::size_t target = 249;
  while (deep.size() < target) {
    // The 1 taken off is the backslash, so the last round lands exactly on the target. From a path
    // of 100 characters the rounds give 161, 222 and then, with a part of 26, 249. Each part stays
    // at 60 or less, well under the length allowed for one folder name, and each level is created
    // before the one inside it.
    const std::size_t part = std::min<std::size_t>(60, target - deep.size() - 1);
    deep += L"\\" + std::wstring(part, L'd');
    MakeFolder(deep);
  }
  inst.MoveProgramTo(deep);
}

const std::wstring kNoSettings = Wide(q4t::StatusText(q4t::SettingsState::NoSettingsFile));
// FullRun uses this text too, for the second start in a folder it has just converted.
const std::wstring kMultiUser = Wide(q4t::StatusText(q4t::SettingsState::AlreadyMultiUser));
const std::wstring kNoUsers = Wide(q4t::StatusText(q4t::SettingsState::NoUsers));

INSTANTIATE_TEST_SUITE_P(
    Probe, UnavailableState,
    ::testing::Values(
        // A settings file in the current folder does not count: only the one beside the program.
        UnavailableCase{"missing",
                        [](Installation& inst) {
                          inst.WriteInWorkFolder(L"KumoTaba.ini", Ini({"[u001]", "a=1"}));
                        },
                        kNoSettings},
        UnavailableCase{"folder", [](Installation& inst) { MakeFolder(inst.folder / L"KumoTaba.ini"); },
                        kNoSettings},
        UnavailableCase{"locked",
                        [](Installation& inst) {
                          inst.Settings(Ini({"[u001]", "a=1"}));
                          // Share mode 0 refuses every other open of the file while the handle is
                          // held. The program cannot read the settings and has to report the same
                          // state as for a missing file.
                          inst.HoldSettings(/*share=*/0);
                        },
                        kNoSettings},
        UnavailableCase{"multi-user",
                        [](Installation& inst) {
                          inst.Settings(Ini({"[Default]", "MU=1", "[u001]", "a=1"}));
                        },
                        kMultiUser},
        UnavailableCase{"multi-user-any-number",
                        [](Installation& inst) {
                          // Any value but zero marks the folder as converted, wherever [Default]
                          // stands in the file: here it is negative and in the last section. The
                          // Ready test covers the other side, MU=0.
                          inst.Settings(Ini({"[u001]", "a=1", "[Default]", "MU=-2"}));
                        },
                        kMultiUser},
        UnavailableCase{"empty", [](Installation& inst) { inst.Settings(""); }, kNoUsers},
        UnavailableCase{"comments-only",
                        [](Installation& inst) {
                          // Comment lines open no section, so the file has content but no users
                          // and must give the same status as a file of zero bytes.
                          inst.Settings(Ini({"; KumoTaba", "; none"}));
                        },
                        kNoUsers},
        UnavailableCase{"path-too-long",
                        [](Installation& inst) {
                          MakeDeepFolder(inst);
                          inst.Settings(Ini({"[u001]", "a=1"}));
                        },
                        Wide(q4t::StatusText(q4t::SettingsState::PathTooLong))}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so
      // "path-too-long" becomes "path_too_long". Two cases that differ only in hyphen and
      // underscore would clash.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// ---------------------------------------------------------------------------------------------
// State Ready: the list.

struct ReadyCase {
  const char* name;
  std::wstring folder;
  friend void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }
};

class ReadyState : public ::testing::TestWithParam<ReadyCase> {};

TEST_P(ReadyState, ListsEveryUserSortedAndOffersTheConversion) {
  // The skip comes before the installation is set up. The IDs and one of the folder names hold
  // Japanese characters that the ANSI code page must be able to represent.
  if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (932), the system's is " << ::GetACP();
  Installation inst(GetParam().folder);
  // File order differs from sorted order; Default (MU=0) is a user like any other.
  const std::vector<std::wstring> in_file = {L"u003", L"ユーザ２", L"Default", L"abc", L"u001", L"Zeta"};
  std::vector<std::string> lines;
  for (const std::wstring& id : in_file) {
    lines.push_back("[" + Utf8(id) + "]");
    // MU=0 keeps [Default] an ordinary section. With MU=1 the folder would count as converted and
    // the list would stay empty.
    lines.push_back(id == L"Default" ? "MU=0" : "Name=x");
  }
  inst.Settings(Ini(lines));

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot(std::string("ready-") + GetParam().name);

  // The expected order comes from the helper rather than from a written list, because a list box's
  // sort order is not the order of the code points.
  EXPECT_EQ(view.users, SortedLikeListBox(in_file));
  EXPECT_EQ(Utf8(view.caption), "Q4T");
  EXPECT_EQ(Utf8(view.label.text), Utf8(kLabel));
  EXPECT_EQ(Utf8(view.convert.text), Utf8(kConvertCaption));
  EXPECT_TRUE(view.convert.enabled);
  EXPECT_EQ(Utf8(view.copy_data.text), Utf8(kCopyDataCaption));
  EXPECT_TRUE(view.copy_data.enabled);
  EXPECT_EQ(view.copy_data_check, BST_UNCHECKED);
  EXPECT_TRUE(view.exit.enabled);
  EXPECT_EQ(view.focus_id, IDOK);
  ExpectTextsFit(view);
  ExpectLayoutMatchesTemplate(app->dialog());
  ExpectCentredInWorkArea(app->dialog());
  ExpectSmallIconInCaption(app->dialog(), inst.exe());

  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Probe, ReadyState,
                         ::testing::Values(ReadyCase{"plain", L"plain"},
                                           // 表 and ソ end in the backslash byte in code page 932.
                                           ReadyCase{"japanese", L"表ソ能の設定フォルダ"}),
                         [](const auto& info) { return std::string(info.param.name); });

// This is a plain TEST, so it runs once under the suite name ReadyState, while the parameterised
// tests run under Probe/ReadyState. A filter has to allow for both. Its IDs are plain ASCII, so it
// needs no particular code page.
TEST(ReadyState, LongListScrollsWithoutSnappingToWholeLines) {
  Installation inst(L"long");
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) {
    // Starting from 101 gives each ID three digits, user101 to user140, so sorting them as text
    // and as numbers gives the same order.
    lines.push_back("[user" + std::to_string(100 + i) + "]");
    lines.push_back("a=1");
  }
  inst.Settings(Ini(lines));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot("ready-long-list");
  EXPECT_EQ(view.users.size(), 40u);
  // The forty entries must overflow the box, which shows as the scroll bar bit in the window
  // style.
  EXPECT_TRUE(view.list.style & WS_VSCROLL);
  // Every control where the template puts it; the list box keeps its height rather than one
  // rounded to whole lines.
  ExpectLayoutMatchesTemplate(app->dialog());
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
}

TEST(Dialog, HoldsTheModulesSharedIconItsOwnSmallIconAndDragsTheLargeOne) {
  Installation inst(L"icons");
  inst.Settings(TwoUsers(inst));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // The exception for the emulator applies as soon as Q4T_EMULATED exists, whatever its value:
  // asked without a buffer, GetEnvironmentVariableW returns the length it needs, and that is zero
  // only when the variable is not set.
  const auto probe = ProbeWindow(app->dialog(), app->thread_id());
  // Under the i386 emulator the hook DLL has been seen not to answer at all; everywhere else a
  // missing answer is a failure.
  if (!probe && ::GetEnvironmentVariableW(L"Q4T_EMULATED", nullptr, 0) != 0) {
    // The dialog is closed first, because GTEST_SKIP returns from the test at once.
    app->Click(IDCANCEL);
    GTEST_SKIP() << "the window probe's hook gets no answer under the i386 emulator";
  }
  ASSERT_TRUE(probe.has_value()) << "the probe got no answer from inside the program";
  // The large icon is the one LoadIcon shares for the module; the small one is a 16x16 image
  // of the dialog's own, and the drag icon is the large one.
  EXPECT_NE(probe->big_icon, 0u);
  // The handles themselves are compared, not the images: LoadIcon hands out the same handle for
  // the same resource, so a copy of the icon would fail here.
  EXPECT_EQ(probe->big_icon, probe->module_icon);
  EXPECT_EQ(probe->big_size, (IconSize{32, 32}));
  EXPECT_NE(probe->small_icon, 0u);
  EXPECT_NE(probe->small_icon, probe->big_icon);
  EXPECT_EQ(probe->small_size, (IconSize{16, 16}));
  EXPECT_EQ(probe->drag_icon, probe->big_icon);
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
}

// ---------------------------------------------------------------------------------------------
// The check box.

TEST(CopyDataBox, WarnsEachTimeItBecomesCheckedAndNeverWhenCleared) {
  Installation inst(L"check");
  inst.Settings(TwoUsers(inst));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Click(IDC_COPY_DATA);
  ExpectBox(*app, kCopyDataWarning, BoxIcon::Warning, {IDOK}, IDOK, "copy-data-warning");
  // The state is read after the box has been answered. The warning offers OK alone, so it cannot
  // undo the tick.
  EXPECT_EQ(app->Read().copy_data_check, BST_CHECKED);

  app->Click(IDC_COPY_DATA);
  ExpectNoFurtherBox(*app);
  EXPECT_EQ(app->Read().copy_data_check, BST_UNCHECKED);
  // The dialog is the active window again, as a user sees it.
  app->Screenshot("ready-active");

  // The second tick shows that the warning is tied to the change of state and is not given just
  // once per run.
  app->Click(IDC_COPY_DATA);
  ExpectBox(*app, kCopyDataWarning, BoxIcon::Warning, {IDOK}, IDOK);
  EXPECT_EQ(app->Read().copy_data_check, BST_CHECKED);

  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

// ---------------------------------------------------------------------------------------------
// Leaving without converting.

struct LeaveCase {
  const char* name;
  // The way of leaving is the only thing that varies: button, key or close box, all sent to the
  // running dialog and all expected to have the same result.
  std::function<void(const AppSession&)> leave;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, EndsTheProgramWithoutABoxOrAnyFileTouched) {
  Installation inst(L"leave");
  inst.Settings(TwoUsers(inst));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // With the box ticked, too: leaving still converts nothing.
  app->Click(IDC_COPY_DATA);
  ExpectBox(*app, kCopyDataWarning, BoxIcon::Warning, {IDOK}, IDOK);

  // Nothing answers a box after this, so if leaving brought up a question the program would stay
  // open and the wait for its end would fail.
  GetParam().leave(*app);
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Leaving,
                         ::testing::Values(LeaveCase{"ExitButton",
                                                     [](const AppSession& a) { a.Click(IDCANCEL); }},
                                           LeaveCase{"Escape", [](const AppSession& a) { a.Key(VK_ESCAPE); }},
                                           LeaveCase{"CloseBox", [](const AppSession& a) { a.CloseBox(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dialog, F1AsksTheHelpEngineForTheDialogsContextInTheHelpFileBesideTheProgram) {
  // The listener must be in place before F1 is pressed. Declared first, it is also destroyed last,
  // after the program's session.
  HelpListener engine;
  ASSERT_TRUE(engine.ok());
  Installation inst(L"help");
  inst.Settings(TwoUsers(inst));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Key(VK_F1);
  // The request comes from another process, so it has to be waited for. ASSERT also keeps the code
  // below from calling front() on an empty list.
  ASSERT_TRUE(WaitFor(10000, [&] { return !engine.requests().empty(); })) << "no help request arrived";
  const HelpRequest& request = engine.requests().front();
  EXPECT_EQ(request.command, static_cast<unsigned>(HELP_CONTEXT));
  EXPECT_EQ(request.data, 0x20066ul);
  // Only the path in the request is checked; the test puts no help file there. The path is
  // compared in code page 932 bytes.
  EXPECT_EQ(request.file, Sjis(inst.folder / L"Q4T.HLP"));
  EXPECT_TRUE(app->Running());

  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
  // Counted again after the end: one key press gives one request, and a further one on leaving,
  // such as HELP_QUIT, would make it two.
  EXPECT_EQ(engine.requests().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The conversion run.

TEST(Conversion, CancelAtTheConfirmationTouchesNothing) {
  Installation inst(L"cancel");
  inst.Settings(TwoUsers(inst));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Click(IDOK);
  // Cancel here ends the program; it does not lead back to the dialog, as the wait for the exit
  // confirms.
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDCANCEL, "confirm");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

struct RunCase {
  const char* name;
  bool copy_data;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class FullRun : public ::testing::TestWithParam<RunCase> {};

// One body serves both runs. With copying off, both users keep the path of the shared data file;
// with copying on, each gets a data file named after the ID in the same folder. The backup, the
// marker and the untouched shared file are the same in both.
TEST_P(FullRun, WritesEveryUsersFileKeepsTheBackupAndLeavesOnlyTheMarker) {
  const bool copy = GetParam().copy_data;
  Installation inst(L"run");
  MakeFolder(inst.folder / L"data");
  const std::string shared_bytes = "shared data\r\n";
  WriteBytes(inst.folder / L"data\\shared.kvt", shared_bytes);
  // Kept so that the backup can be compared with it byte for byte, which shows that the original
  // was preserved and not written anew.
  const std::string original = TwoUsers(inst);
  inst.Settings(original);

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  if (copy) {
    app->Click(IDC_COPY_DATA);
    ExpectBox(*app, kCopyDataWarning, BoxIcon::Warning, {IDOK}, IDOK);
  }
  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  // An empty name takes no picture, so only the copying run produces "done" and the two runs do
  // not write the same screenshot.
  ExpectBox(*app, kDone, BoxIcon::Information, {IDOK}, IDOK, copy ? "done" : "");
  EXPECT_TRUE(app->WaitForExit());

  // The profile values are compared as code page 932 bytes, so the expected paths are converted as
  // well.
  const std::string shared = Sjis(inst.folder / L"data\\shared.kvt");
  const std::string copy1 = Sjis(inst.folder / L"data\\u001.kvt");
  const std::string copy2 = Sjis(inst.folder / L"data\\u002.kvt");
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini.old"), original);
  // The new settings file holds the marker and nothing else: any user section left behind would
  // show up as an extra entry in this map.
  EXPECT_EQ(ReadProfile(inst.folder / L"KumoTaba.ini"), (ProfileView{{"Default", {{"MU", "1"}}}}));
  EXPECT_EQ(ReadProfile(inst.folder / L"u001.ini"),
            (ProfileView{
                {"u001", {{"FilePath", copy ? copy1 : shared}, {"Name", Sjis(L"一郎")}, {"Color", "3"}}}}));
  EXPECT_EQ(ReadProfile(inst.folder / L"u002.ini"),
            (ProfileView{{"u002", {{"FilePath", copy ? copy2 : shared}, {"Name", Sjis(L"二郎")}}}}));
  // The source must survive in both runs: data files are copied, not moved.
  EXPECT_EQ(ReadBytes(inst.folder / L"data\\shared.kvt"), shared_bytes);
  if (copy) {
    EXPECT_EQ(ReadBytes(inst.folder / L"data\\u001.kvt"), shared_bytes);
    EXPECT_EQ(ReadBytes(inst.folder / L"data\\u002.kvt"), shared_bytes);
  }
  FolderContents expected_names = {
      {L"KumoTaba.ini", ""}, {L"KumoTaba.ini.old", ""}, {L"Q4T.exe", ""},          {L"u001.ini", ""},
      {L"u002.ini", ""},     {L"data\\", ""},           {L"data\\shared.kvt", ""}, {L"work\\", ""}};
  if (copy) {
    expected_names[L"data\\u001.kvt"] = "";
    expected_names[L"data\\u002.kvt"] = "";
  }
  FolderContents names = Snapshot(inst.folder.path());
  // The contents are emptied so that the maps differ only where a name is missing or extra.
  for (auto& entry : names) entry.second.clear();
  EXPECT_EQ(names, expected_names);

  // The next start finds the marker and offers nothing.
  auto again = inst.Start();
  ASSERT_TRUE(again) << inst.start_error;
  EXPECT_EQ(Utf8(again->Read().convert.text), Utf8(kMultiUser));
  EXPECT_FALSE(again->Read().convert.enabled);
  again->Click(IDCANCEL);
  EXPECT_TRUE(again->WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Conversion, FullRun,
                         ::testing::Values(RunCase{"SharedDataFile", false},
                                           RunCase{"CopiedDataFiles", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, AnIdThatDoesNotSurviveARoundTripIsConvertedUnderItsExactBytes) {
  if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (932)";
  Installation inst(L"bytes");
  // 0xED 0x40 shows as U+7E8A, which code page 932 writes back as 0xFA 0x5C: a name taken from
  // the list box's text would miss this section.
  const std::string id = "\xED\x40";
  // The bytes go straight to Settings and not through Ini as text, since 0xED 0x40 is not valid
  // UTF-8.
  inst.Settings("[" + id + "]\r\nName=a\r\n[u001]\r\nName=b\r\n");
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // The list shows the decoded character, from which the original two bytes can no longer be
  // recovered.
  EXPECT_EQ(app->Read().users, SortedLikeListBox({L"\u7E8A", L"u001"}));

  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  ExpectBox(*app, kDone, BoxIcon::Information, {IDOK}, IDOK);
  EXPECT_TRUE(app->WaitForExit());
  const auto written = ReadBytes(inst.folder / L"\u7E8A.ini");
  // Stops here if the file is missing, because the lines below dereference the optional.
  ASSERT_TRUE(written.has_value());
  // Both checks are needed: the section name must still be the original bytes, and the key shows
  // that the section was really found and its contents read.
  EXPECT_NE(written->find("[" + id + "]"), std::string::npos) << *written;
  EXPECT_NE(written->find("Name=a"), std::string::npos) << *written;
}

TEST(Conversion, TheConvertCommandWithNothingListedShowsTheEmptyListBoxAndTouchesNothing) {
  Installation inst(L"empty-list");
  inst.Settings(Ini({"; no users"}));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  EXPECT_TRUE(app->Read().users.empty());

  // The button is disabled, but the command can still reach the dialog (IDOK in any other way).
  app->Command(IDOK);
  // The command gets the error box at once, without a confirmation, and answering it ends the
  // program.
  ExpectBox(*app, kNotConverted, BoxIcon::Error, {IDOK}, IDOK, "empty-list");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

TEST(Conversion, ABackupInTheWayStopsBeforeAnythingIsTouched) {
  Installation inst(L"backup");
  inst.Settings(TwoUsers(inst));
  // The content differs from the current settings, so overwriting the old backup would show in the
  // snapshot.
  WriteBytes(inst.folder / L"KumoTaba.ini.old", "[Default]\r\nMU=0\r\n[old]\r\na=1\r\n");
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Click(IDOK);
  // This box comes in place of the confirmation: the click leads straight to the refusal.
  ExpectBox(*app, Wide(q4t::BackupExistsMessage().text), BoxIcon::Error, {IDOK}, IDOK, "backup-exists");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

TEST(Conversion, ASettingsFileChangedAfterTheListWasShownIsNotSwitched) {
  Installation inst(L"changed");
  inst.Settings(TwoUsers(inst));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // KumoTaba (or anyone) writes the file while the dialog is open.
  inst.Settings(TwoUsers(inst) + Ini({"[u003]", "Name=new"}));
  // Taken after the second write, because the changed file is the one that must be left alone. A
  // snapshot from before it would always differ.
  const FolderContents before = Snapshot(inst.folder.path());

  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::SettingsChangedMessage().text), BoxIcon::Error, {IDOK}, IDOK, "settings-changed");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

TEST(Conversion, AUserFileThatCannotBeWrittenStopsBeforeTheSwitch) {
  Installation inst(L"write-failed");
  // Kept to show at the end that the settings file was not switched.
  const std::string original = TwoUsers(inst);
  inst.Settings(original);
  // A folder takes the name of u002's settings file.
  MakeFolder(inst.folder / L"u002.ini");
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  auto box = app->WaitForBox();
  ASSERT_TRUE(box.has_value());
  app->Screenshot("write-failed");
  // The box names the file; the system's reason after it is whatever Windows says.
  q4t::RunReport report;
  // The reason is left empty because only the text up to the file name is compared.
  report.write_errors.push_back({q4t::Error::Kind::Io, "write", Sjis(inst.folder / L"u002.ini"), 0, ""});
  const std::string expected = q4t::WriteFailedMessage(report, 932).text;
  const std::string file = Utf8(inst.folder / L"u002.ini");
  // The cut below depends on this: with no match, npos plus the name's length would wrap round to
  // a small number and leave a prefix that says nothing about the file.
  ASSERT_NE(expected.find(file), std::string::npos) << expected;
  const std::string prefix = expected.substr(0, expected.find(file) + file.size());
  EXPECT_EQ(Utf8(box->text).substr(0, prefix.size()), prefix) << Utf8(box->text);
  ExpectReadable(box->text);
  EXPECT_EQ(Utf8(box->caption), "Q4T");
  EXPECT_EQ(box->icon, BoxIcon::Error);
  EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(app->Answer(*box, IDOK));
  EXPECT_TRUE(app->WaitForExit());

  // A failed user file leaves the settings as they were and makes no backup. u001.ini does exist:
  // the failure for u002 neither prevents it nor removes it.
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini"), original);
  EXPECT_FALSE(ReadBytes(inst.folder / L"KumoTaba.ini.old").has_value());
  EXPECT_TRUE(ReadBytes(inst.folder / L"u001.ini").has_value());
}

TEST(Conversion, ASettingsFileThatCannotBeReplacedIsReportedAndKept) {
  Installation inst(L"switch-failed");
  const std::string original = TwoUsers(inst);
  inst.Settings(original);
  // The program starts before the file is held. FILE_SHARE_READ still lets it read the settings
  // after the click, so the run gets as far as the confirmation and fails only when the file is to
  // be replaced.
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // Another program reads the settings file and lets nobody rename or delete it meanwhile.
  inst.HoldSettings(FILE_SHARE_READ);

  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  auto box = app->WaitForBox();
  ASSERT_TRUE(box.has_value());
  app->Screenshot("switch-failed");
  // The box names the file that could not be put in place, and the system's reason.
  const std::string expected = q4t::SwitchFailedMessage(q4t::Error{}, 932).text;
  // The text is compared up to and with the first bullet; what follows depends on the failure. The
  // bullet takes three bytes in UTF-8, hence its size is added and not 1.
  const std::string prefix = expected.substr(0, expected.find("・") + std::string("・").size());
  EXPECT_EQ(Utf8(box->text).substr(0, prefix.size()), prefix) << Utf8(box->text);
  ExpectReadable(box->text);
  EXPECT_EQ(box->icon, BoxIcon::Error);
  EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(app->Answer(*box, IDOK));
  EXPECT_TRUE(app->WaitForExit());
  // Released only after the program has ended, so the file was held through the whole attempt.
  inst.ReleaseSettings();
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini"), original);
}

TEST(Conversion, UsersThatCannotBeConvertedAreNamedBeforeAndAfter) {
  Installation inst(L"skipped");
  MakeFolder(inst.folder / L"data");
  // Two kinds of trouble in one file: CON is a name Windows reserves for a device, so that user is
  // skipped, while u001 can be converted but its data file does not exist.
  inst.Settings(
      Ini({"[CON]", "Name=device", "[u001]", "FilePath=" + Utf8(inst.folder / L"data\\missing.kvt")}));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  app->Click(IDC_COPY_DATA);
  ExpectBox(*app, kCopyDataWarning, BoxIcon::Warning, {IDOK}, IDOK);

  // One report grows along with the run. The skipped user is known at the confirmation; the failed
  // copy is added further down, as it comes to light only during the conversion. The final box
  // must name both.
  q4t::RunReport report;
  report.skipped.push_back({"CON", q4t::SkipReason::DeviceName});
  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::ConfirmMessage(report, 932).text), BoxIcon::Information, {IDOK, IDCANCEL}, IDOK,
            "confirm-skipped");
  report.copy_problems.push_back({"u001", Sjis(inst.folder / L"data\\missing.kvt"),
                                  Sjis(inst.folder / L"data\\u001.kvt"), q4t::CopyFailure::SourceMissing,
                                  ""});
  // The run finishes, but the icon is a warning and not the information sign, because there are
  // problems to report.
  ExpectBox(*app, Wide(q4t::DoneMessage(report, 932).text), BoxIcon::Warning, {IDOK}, IDOK, "done-problems");
  EXPECT_TRUE(app->WaitForExit());
  // A missing data file does not cost the user the settings file: u001.ini is written all the
  // same.
  EXPECT_TRUE(ReadBytes(inst.folder / L"u001.ini").has_value());
  EXPECT_FALSE(ReadBytes(inst.folder / L"CON.ini").has_value());
}

// ---------------------------------------------------------------------------------------------
// The core decides what both front ends show.

struct ConverterRun {
  // Keeps this value when the pipe or the process could not be created, so a check for exit code 0
  // fails then too.
  DWORD code = 0xFFFFFFFF;
  std::string out;  // standard output
};

// q4t-convert.exe with `args`, no standard input, its standard output read whole.
ConverterRun RunConverter(const std::wstring& args) {
  ConverterRun run;
  // Makes the handles created with it inheritable, which the child needs for its standard streams.
  // The read end is taken out again, since only this process uses it.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) return run;
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  // Reading from NUL gives the end of file at once, so the child cannot wait for input; what it
  // writes to standard error is dropped.
  HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul;
  si.hStdOutput = write;
  si.hStdError = nul;
  std::wstring command = L"\"" + Wide(Q4T_CONVERT_EXE) + L"\" " + args;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, hence the modifiable buffer of a local string.
  // Handle inheritance must be on, or the handles in si would mean nothing to the child.
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &si, &pi);
  ::CloseHandle(write);
  // This process's write end is closed by now. Were it still open, the pipe would keep a writer
  // after the child's end and ReadFile would wait for ever.
  if (started) {
    // The output is read to its end before the wait for the process: a child with more output than
    // the pipe holds would block on writing and never exit.
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) run.out.append(buffer, got);
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::GetExitCodeProcess(pi.hProcess, &run.code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
  }
  ::CloseHandle(read);
  ::CloseHandle(nul);
  return run;
}

// Of IDs equal ignoring letter case, the section first in the file is the one Windows reads:
// that user is converted and the others skipped, whatever order the sorted list box shows,
// and the dialog's confirmation names the users the command line's plan names.
TEST(Conversion, OfIdsEqualIgnoringCaseBothFrontEndsSkipTheLaterSectionsOfTheFile) {
  if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (932)";
  Installation inst(L"case");
  // Four pairs differ only in case: A/a, ab/Ab, the full-width ＡＢ/ａｂ and Z/z. The first of each
  // pair is converted, so a, Ab, ａｂ and z are skipped; b and _x have no partner. The pairs mix
  // upper case first and lower case first, so a rule that prefers one case would fail.
  const std::vector<std::string> in_file = {"b", "A", "a", "_x", "ab", "Ab", "ＡＢ", "ａｂ", "Z", "z"};
  std::vector<std::string> lines;
  // Each section carries its own ID as the value of K, so the converted file later tells which
  // section it was taken from.
  for (const std::string& id : in_file) lines.insert(lines.end(), {"[" + id + "]", "K=" + id});
  inst.Settings(Ini(lines));

  // The plan is made on the settings file the dialog is about to open, and before any conversion,
  // so both programs judge the same state.
  const ConverterRun plan = RunConverter(L"--dry-run --json \"" + inst.folder.path() + L"\"");
  ASSERT_EQ(plan.code, 0u) << plan.out;
  // The last argument turns exceptions off: output that is not JSON gives a discarded value, and
  // the next check fails with the output shown.
  const nlohmann::json json = nlohmann::json::parse(plan.out, nullptr, false);
  ASSERT_TRUE(json.is_object()) << plan.out;
  std::set<std::string> skipped_by_the_command_line;
  for (const auto& s : json["skipped"]) {
    EXPECT_EQ(s["reason"], q4t::SkipReasonName(q4t::SkipReason::Duplicate));
    skipped_by_the_command_line.insert(s["user"].get<std::string>());
  }
  // Checked against fixed names first, so that the dialog is not merely compared with a plan that
  // is wrong in the same way.
  EXPECT_EQ(skipped_by_the_command_line, (std::set<std::string>{"a", "Ab", "ａｂ", "z"}));

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  std::vector<std::wstring> wide_in_file;
  for (const std::string& id : in_file) wide_in_file.push_back(Wide(id));
  EXPECT_EQ(view.users, SortedLikeListBox(wide_in_file));  // the list stays sorted
  // The confirmation names the same users, in the list's order.
  q4t::RunReport report;
  // The message lists the users in the report's order, so the entries are added in the order of
  // the list box. The set holds UTF-8 while the report takes code page 932 bytes, hence the two
  // conversions.
  for (const std::wstring& user : view.users)
    if (skipped_by_the_command_line.count(Utf8(user)))
      report.skipped.push_back({Sjis(user), q4t::SkipReason::Duplicate});
  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::ConfirmMessage(report, 932).text), BoxIcon::Information, {IDOK, IDCANCEL}, IDOK,
            "confirm-case");
  // A warning although each remaining user was converted: skipped users alone are enough for it.
  ExpectBox(*app, Wide(q4t::DoneMessage(report, 932).text), BoxIcon::Warning, {IDOK}, IDOK);
  EXPECT_TRUE(app->WaitForExit());
  // File names ignore case, so A.ini would be found under the name a.ini too; only the section and
  // the value of K prove which one was converted. K=a would mean the later section was used.
  EXPECT_EQ(ReadProfile(inst.folder / L"A.ini")["A"]["K"], "A");  // the section Windows reads
  EXPECT_EQ(ReadProfile(inst.folder / L"Z.ini")["Z"]["K"], "Z");
}

// No user would get a settings file: the dialog refuses in place of the confirmation, naming
// every user with the reason, and nothing changes.
TEST(Conversion, NoUserToConvertIsRefusedAndTouchesNothing) {
  Installation inst(L"no-user");
  // Two different reasons, a reserved device name and a section without keys, which together leave
  // nobody to convert.
  inst.Settings(Ini({"[CON]", "Name=device", "[empty]"}));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  q4t::RunReport report;
  // Listed in the order the box is expected to name them.
  report.skipped = {{"CON", q4t::SkipReason::DeviceName}, {"empty", q4t::SkipReason::NoKeys}};
  app->Click(IDOK);
  // OK is the only button, as there is nothing to confirm, and answering it ends the program.
  ExpectBox(*app, Wide(q4t::NoUserToConvertMessage(report, 932).text), BoxIcon::Error, {IDOK}, IDOK,
            "no-user-to-convert");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

// A settings file in UTF-8 without a byte-order mark is read as Windows reads it, and the
// confirmation says so.
TEST(Conversion, TheConfirmationSaysWhenTheSettingsFileLooksLikeUtf8) {
  if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (932)";
  Installation inst(L"utf8");
  // Written as raw bytes. In code page 932 these six bytes read as characters other than the two
  // they stand for in UTF-8.
  inst.Settings("[\xE5\xB1\xB1\xE7\x94\xB0]\r\nName=a\r\n");  // [山田] in UTF-8
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  q4t::RunReport report;
  // Only this flag is set, with no skipped users, so the expected text differs from the plain
  // confirmation by the notice alone.
  report.looks_like_utf8 = true;
  app->Click(IDOK);
  // The notice does not block the run: the icon and both buttons are those of any confirmation.
  // Cancel is chosen here, so the folder must stay as it was.
  ExpectBox(*app, Wide(q4t::ConfirmMessage(report, 932).text), BoxIcon::Information, {IDOK, IDCANCEL}, IDCANCEL,
            "confirm-utf8");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

}  // namespace
}  // namespace dialog_test
