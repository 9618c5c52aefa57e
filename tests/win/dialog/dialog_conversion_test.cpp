// Q4T.exe driven from outside: long runs both ways, the conversion run from the confirmation
// to the folder it leaves, and what the dialog and the command line both show of one folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "text_fit.h"
#include "window_probe.h"

#include "dialog_steps.h"

namespace dialog_test {
namespace {

// ---------------------------------------------------------------------------------------------
// Long runs: the window answers throughout and shows how far the run is.

// `users` users of 20 settings each.
std::string ManyUsers(int users) {
  std::string ini;
  char line[64];
  for (int u = 1; u <= users; ++u) {
    std::snprintf(line, sizeof line, "[user%05d]\r\n", u);
    ini += line;
    for (int k = 1; k <= 20; ++k) {
      std::snprintf(line, sizeof line, "Key%02d=value %d of user %d\r\n", k, k, u);
      ini += line;
    }
  }
  return ini;
}

struct Watched {
  DWORD slowest_answer_ms = 0;
  std::vector<std::wstring> texts;  // the run's button, each new text once
  std::optional<BoxView> box;       // the box that ended the watch
  std::string slow;                 // when answers took longer than a tenth of a second
};

// Asks the dialog every 100 ms until a box appears: how long it takes to answer, and what the
// button of the run shows. `meanwhile` runs once, as soon as the progress shows.
Watched WatchRun(const AppSession& app, int button_id, const std::string& screenshot,
                 const std::function<void()>& meanwhile) {
  Watched w;
  bool poked = false, first = true;
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 300000) {
    const DWORD asked = ::GetTickCount();
    DWORD_PTR ignored = 0;
    const LRESULT answered = ::SendMessageTimeoutW(app.dialog(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    const DWORD took = answered ? ::GetTickCount() - asked : 5000;
    // The first answer after a box waits for the box to be taken down, which under Wine on a
    // busy machine has taken two seconds; the run is measured from the next one on.
    if (!first) w.slowest_answer_ms = std::max(w.slowest_answer_ms, took);
    first = false;
    const std::wstring text = ReadControl(app.dialog(), button_id).text;
    if (took > 100)
      w.slow +=
          std::to_string(asked - start) + " ms: " + std::to_string(took) + " ms at " + Utf8(text) + "\n";
    if (w.texts.empty() || w.texts.back() != text) w.texts.push_back(text);
    if (!poked && w.texts.size() > 1) {
      poked = true;
      app.Screenshot(screenshot);
      meanwhile();
    }
    w.box = app.WaitForBox(100);
    if (w.box || !app.Running()) break;
  }
  return w;
}

// The counts the progress texts show ("変換中 1,234 / 5,000"), in the order they were shown.
std::vector<int> CountsIn(const std::vector<std::wstring>& texts, const std::wstring& label) {
  std::vector<int> counts;
  for (const std::wstring& text : texts) {
    if (text.rfind(label + L" ", 0) != 0) continue;
    std::wstring digits;
    for (wchar_t c : text.substr(label.size() + 1)) {
      if (c == L'/') break;
      if (c >= L'0' && c <= L'9') digits.push_back(c);
    }
    counts.push_back(std::stoi(digits));
  }
  return counts;
}

TEST(LongRun, TheWindowAnswersShowsTheProgressAndStartsNothingElseBothWays) {
  Installation inst(L"long-run");
  constexpr int kUsers = 5000;
  const std::string original = ManyUsers(kUsers);
  inst.Settings(original);
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  ASSERT_EQ(app->Read().users.size(), static_cast<std::size_t>(kUsers));

  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  // Once the progress shows, every way to a second action or to leaving is tried; none may
  // do anything (the guide says so).
  const Watched converting = WatchRun(*app, IDOK, "progress-convert", [&] {
    app->Key(VK_ESCAPE);
    app->CloseBox();
    app->Command(IDCANCEL);
    app->Command(IDOK);
    app->Command(IDC_COPY_DATA);
    app->Click(IDC_COPY_DATA);
  });
  EXPECT_LT(converting.slowest_answer_ms, 1000u) << converting.slow;
  const std::vector<int> counts = CountsIn(converting.texts, L"変換中");
  ASSERT_GE(counts.size(), 2u) << "the progress did not advance: " << Utf8(converting.texts.back());
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_LT(counts.front(), counts.back());
  EXPECT_NE(converting.texts[1].find(L" / 5,000"), std::wstring::npos) << Utf8(converting.texts[1]);
  ASSERT_TRUE(converting.box.has_value()) << "the run did not end";
  EXPECT_EQ(Utf8(converting.box->text), Utf8(kDone));
  EXPECT_EQ(app->Read().copy_data_check, BST_UNCHECKED);
  ASSERT_TRUE(app->Answer(*converting.box, IDOK));
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini.old"), original);
  EXPECT_EQ(ReadProfile(inst.folder / L"user05000.ini")["user05000"]["Key20"], "value 20 of user 5000");

  // And back: the revert reads every user's file before it asks.
  auto back = inst.Start();
  ASSERT_TRUE(back) << inst.start_error;
  back->Click(IDC_REVERT);
  const Watched reading = WatchRun(*back, IDC_REVERT, "progress-revert", [&] {
    back->Key(VK_ESCAPE);
    back->CloseBox();
  });
  EXPECT_LT(reading.slowest_answer_ms, 1000u) << reading.slow;
  const std::vector<int> read_counts = CountsIn(reading.texts, L"読み込み中");
  EXPECT_TRUE(std::is_sorted(read_counts.begin(), read_counts.end()));
  ASSERT_TRUE(reading.box.has_value()) << "no confirmation";
  EXPECT_EQ(reading.box->buttons, (std::vector<int>{IDOK, IDCANCEL}));
  ASSERT_TRUE(back->Answer(*reading.box, IDOK));
  const Watched switching = WatchRun(*back, IDC_REVERT, "progress-switch", [] {});
  EXPECT_LT(switching.slowest_answer_ms, 1000u) << switching.slow;
  ASSERT_TRUE(switching.box.has_value()) << "the revert did not end";
  EXPECT_EQ(switching.box->icon, BoxIcon::Information) << Utf8(switching.box->text);
  ASSERT_TRUE(back->Answer(*switching.box, IDOK));
  EXPECT_TRUE(WaitFor(60000, [&] { return ReadControl(back->dialog(), IDOK).enabled; }));
  EXPECT_EQ(back->Read().users.size(), static_cast<std::size_t>(kUsers));
  back->Click(IDCANCEL);
  EXPECT_TRUE(back->WaitForExit());
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini"), original);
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
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDCANCEL, "confirm");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

struct RunCase {
  const char* name;
  bool copy_data;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class FullRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(FullRun, WritesEveryUsersFileKeepsTheBackupAndLeavesOnlyTheMarker) {
  const bool copy = GetParam().copy_data;
  Installation inst(L"run");
  MakeFolder(inst.folder / L"data");
  const std::string shared_bytes = "shared data\r\n";
  WriteBytes(inst.folder / L"data\\shared.kvt", shared_bytes);
  const std::string original = TwoUsers(inst);
  inst.Settings(original);

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  if (copy) {
    TickCopyData(*app);
  }
  ConvertToTheEnd(*app, copy ? "done" : "");

  const std::string shared = Sjis(inst.folder / L"data\\shared.kvt");
  const std::string copy1 = Sjis(inst.folder / L"data\\u001.kvt");
  const std::string copy2 = Sjis(inst.folder / L"data\\u002.kvt");
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini.old"), original);
  EXPECT_EQ(ReadProfile(inst.folder / L"KumoTaba.ini"), (ProfileView{{"Default", {{"MU", "1"}}}}));
  EXPECT_EQ(ReadProfile(inst.folder / L"u001.ini"),
            (ProfileView{
                {"u001", {{"FilePath", copy ? copy1 : shared}, {"Name", Sjis(L"一郎")}, {"Color", "3"}}}}));
  EXPECT_EQ(ReadProfile(inst.folder / L"u002.ini"),
            (ProfileView{{"u002", {{"FilePath", copy ? copy2 : shared}, {"Name", Sjis(L"二郎")}}}}));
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
  inst.Settings("[" + id + "]\r\nName=a\r\n[u001]\r\nName=b\r\n");
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  EXPECT_EQ(app->Read().users, SortedLikeListBox({L"\u7E8A", L"u001"}));

  ConvertToTheEnd(*app);
  const auto written = ReadBytes(inst.folder / L"\u7E8A.ini");
  ASSERT_TRUE(written.has_value());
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
  ExpectBox(*app, kNotConverted, BoxIcon::Error, {IDOK}, IDOK, "empty-list");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

TEST(Conversion, ABackupInTheWayStopsBeforeAnythingIsTouched) {
  Installation inst(L"backup");
  inst.Settings(TwoUsers(inst));
  WriteBytes(inst.folder / L"KumoTaba.ini.old", "[Default]\r\nMU=0\r\n[old]\r\na=1\r\n");
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::BackupExistsMessage(q4t::Language::Japanese).text), BoxIcon::Error, {IDOK}, IDOK,
            "backup-exists");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

TEST(Conversion, ASettingsFileChangedAfterTheListWasShownIsNotSwitched) {
  Installation inst(L"changed");
  inst.Settings(TwoUsers(inst));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // KumoTaba (or anyone) writes the file while the dialog is open.
  inst.Settings(TwoUsers(inst) + Ini({"[u003]", "Name=new"}));
  const FolderContents before = Snapshot(inst.folder.path());

  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::SettingsChangedMessage(q4t::Language::Japanese).text), BoxIcon::Error, {IDOK},
            IDOK, "settings-changed");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

// A per-user file that cannot be written while the run writes: the box names the file with the
// system's reason, the settings file stays, and the files written before it are kept.
TEST(Conversion, AUserFileThatCannotBeWrittenStopsBeforeTheSwitch) {
  Installation inst(L"write-failed");
  const std::string original = TwoUsers(inst);
  inst.Settings(original);
  // u002's file, left from an earlier attempt, is held open by another program that lets
  // nobody read it: the run can only find that out when it merges into it.
  const std::wstring held_file = inst.folder / L"u002.ini";
  WriteBytes(held_file, Ini({"[u002]", "Name=x"}));
  HANDLE held = ::CreateFileW(held_file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  // The box names the file; the system's reason after it is whatever Windows says.
  q4t::RunReport report;
  report.write_errors.push_back(
      {.kind = q4t::Error::Kind::Io, .operation = "write", .path = Sjis(held_file)});
  const std::string expected = q4t::WriteFailedMessage(report, 932, q4t::Language::Japanese).text;
  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  ExpectFailureBox(*app, UpToAndWith(expected, Utf8(held_file)), "write-failed");
  ::CloseHandle(held);
  EXPECT_TRUE(app->WaitForExit());

  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini"), original);
  EXPECT_FALSE(ReadBytes(inst.folder / L"KumoTaba.ini.old").has_value());
  EXPECT_TRUE(ReadBytes(inst.folder / L"u001.ini").has_value());
}

// A folder in the place of a per-user file is found before the confirmation: the run is
// refused with the file named, and nothing is written.
TEST(Conversion, AFolderInThePlaceOfAUserFileIsRefusedBeforeAnythingIsWritten) {
  Installation inst(L"write-refused");
  inst.Settings(TwoUsers(inst));
  MakeFolder(inst.folder / L"u002.ini");
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  // The cause is the program's own, not the system's: the whole box is known, in Japanese.
  q4t::RunReport report;
  report.write_errors.push_back({.kind = q4t::Error::Kind::Exists,
                                 .operation = "write",
                                 .path = Sjis(inst.folder / L"u002.ini"),
                                 .cause = q4t::Error::Cause::FolderInTheWay});
  const std::string expected =
      q4t::WriteFailedMessage(report, 932, q4t::Language::Japanese, /*nothing_written=*/true).text;
  EXPECT_NE(expected.find("同じ名前のフォルダがあります"), std::string::npos) << expected;
  app->Click(IDOK);
  ExpectBox(*app, Wide(expected), BoxIcon::Error, {IDOK}, IDOK, "write-refused");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

TEST(Conversion, ASettingsFileThatCannotBeReplacedIsReportedAndKept) {
  Installation inst(L"switch-failed");
  const std::string original = TwoUsers(inst);
  inst.Settings(original);
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  // Another program reads the settings file and lets nobody rename or delete it meanwhile.
  inst.HoldSettings(FILE_SHARE_READ);

  app->Click(IDOK);
  ExpectBox(*app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  // The box names the file that could not be put in place, and the system's reason.
  const std::string expected = q4t::SwitchFailedMessage(q4t::Error{}, 932, q4t::Language::Japanese).text;
  ExpectFailureBox(*app, UpToAndWith(expected, "・"), "switch-failed");
  EXPECT_TRUE(app->WaitForExit());
  inst.ReleaseSettings();
  EXPECT_EQ(ReadBytes(inst.folder / L"KumoTaba.ini"), original);
}

TEST(Conversion, UsersThatCannotBeConvertedAreNamedBeforeAndAfter) {
  Installation inst(L"skipped");
  MakeFolder(inst.folder / L"data");
  inst.Settings(
      Ini({"[CON]", "Name=device", "[u001]", "FilePath=" + Utf8(inst.folder / L"data\\missing.kvt")}));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  TickCopyData(*app);

  q4t::RunReport report;
  report.skipped.push_back({"CON", q4t::SkipReason::DeviceName});
  report.copy_problems.push_back({"u001", Sjis(inst.folder / L"data\\missing.kvt"),
                                  Sjis(inst.folder / L"data\\u001.kvt"), q4t::CopyFailure::SourceMissing});
  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::ConfirmMessage(report, 932, q4t::Language::Japanese).text), BoxIcon::Information,
            {IDOK, IDCANCEL}, IDOK, "confirm-skipped");
  ExpectBox(*app, Wide(q4t::DoneMessage(report, 932, q4t::Language::Japanese).text), BoxIcon::Warning, {IDOK},
            IDOK, "done-problems");
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_TRUE(ReadBytes(inst.folder / L"u001.ini").has_value());
  EXPECT_FALSE(ReadBytes(inst.folder / L"CON.ini").has_value());
}

// With the copies asked for, the confirmation names each copy that will not be made and why,
// while the user can still cancel: a FilePath naming no file, one naming a folder, and enough
// more that the list is cut to fit the screen.
TEST(Conversion, TheConfirmationNamesTheCopiesThatWillNotBeMadeAndCancelTouchesNothing) {
  Installation inst(L"複製しない");
  MakeFolder(inst.folder / L"data");
  MakeFolder(inst.folder / L"data\\共有フォルダ.kvt");
  const std::wstring missing = inst.folder / L"data\\表示なし.kvt";
  const std::wstring folder = inst.folder / L"data\\共有フォルダ.kvt";
  std::vector<std::string> lines = {"[u001]", "FilePath=" + Utf8(missing), "Name=一郎",
                                    "[u002]", "FilePath=" + Utf8(folder),  "Name=二郎"};
  for (int u = 3; u <= 24; ++u) {
    char id[16];
    std::snprintf(id, sizeof id, "u%03d", u);
    lines.insert(lines.end(), {"[" + std::string(id) + "]", "FilePath=" + Utf8(missing)});
  }
  inst.Settings(Ini(lines));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  TickCopyData(*app);

  q4t::RunReport report;
  for (const std::wstring& user : app->Read().users) {
    const bool in_folder = user == L"u002";
    report.copy_problems.push_back(
        {Sjis(user), Sjis(in_folder ? folder : missing), Sjis(inst.folder / (L"data\\" + user + L".kvt")),
         in_folder ? q4t::CopyFailure::SourceIsFolder : q4t::CopyFailure::SourceMissing});
  }
  ASSERT_EQ(report.copy_problems.size(), 24u);
  app->Click(IDOK);
  auto box = app->WaitForBox();
  ASSERT_TRUE(box.has_value()) << "no confirmation";
  app->Screenshot("confirm-copies-not-made");
  EXPECT_EQ(Utf8(box->text), q4t::ConfirmMessage(report, 932, q4t::Language::Japanese).text);
  EXPECT_EQ(box->icon, BoxIcon::Information);
  EXPECT_EQ(box->buttons, (std::vector<int>{IDOK, IDCANCEL}));
  // Twenty lines and the number of the rest: the whole box on screen, its buttons in reach.
  RECT area, shown;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  ::GetWindowRect(box->hwnd, &shown);
  EXPECT_GE(shown.top, area.top);
  EXPECT_LE(shown.bottom, area.bottom);
  EXPECT_GE(shown.left, area.left);
  EXPECT_LE(shown.right, area.right);
  EXPECT_TRUE(app->Answer(*box, IDCANCEL));
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

// ---------------------------------------------------------------------------------------------
// The core decides what both front ends show.

struct ConverterRun {
  DWORD code = 0xFFFFFFFF;
  std::string out;  // standard output
};

// q4t-convert.exe with `args`, no standard input, its standard output read whole.
ConverterRun RunConverter(const std::wstring& args) {
  ConverterRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) return run;
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul;
  si.hStdOutput = write;
  si.hStdError = nul;
  std::wstring command = L"\"" + Wide(Q4T_CONVERT_EXE) + L"\" " + args;
  PROCESS_INFORMATION pi{};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &si, &pi);
  ::CloseHandle(write);
  if (started) {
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
  const std::vector<std::string> in_file = {"b", "A", "a", "_x", "ab", "Ab", "ＡＢ", "ａｂ", "Z", "z"};
  std::vector<std::string> lines;
  for (const std::string& id : in_file) lines.insert(lines.end(), {"[" + id + "]", "K=" + id});
  inst.Settings(Ini(lines));

  const ConverterRun plan = RunConverter(L"--dry-run --json \"" + inst.folder.path() + L"\"");
  ASSERT_EQ(plan.code, 0u) << plan.out;
  const nlohmann::json json = nlohmann::json::parse(plan.out, nullptr, false);
  ASSERT_TRUE(json.is_object()) << plan.out;
  std::set<std::string> skipped_by_the_command_line;
  for (const auto& s : json["skipped"]) {
    EXPECT_EQ(s["reason"], q4t::SkipReasonName(q4t::SkipReason::Duplicate));
    skipped_by_the_command_line.insert(s["user"].get<std::string>());
  }
  EXPECT_EQ(skipped_by_the_command_line, (std::set<std::string>{"a", "Ab", "ａｂ", "z"}));

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  std::vector<std::wstring> wide_in_file;
  for (const std::string& id : in_file) wide_in_file.push_back(Wide(id));
  EXPECT_EQ(view.users, SortedLikeListBox(wide_in_file));  // the list stays sorted
  // The confirmation names the same users, in the list's order.
  q4t::RunReport report;
  for (const std::wstring& user : view.users)
    if (skipped_by_the_command_line.count(Utf8(user)))
      report.skipped.push_back({Sjis(user), q4t::SkipReason::Duplicate});
  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::ConfirmMessage(report, 932, q4t::Language::Japanese).text), BoxIcon::Information,
            {IDOK, IDCANCEL}, IDOK, "confirm-case");
  ExpectBox(*app, Wide(q4t::DoneMessage(report, 932, q4t::Language::Japanese).text), BoxIcon::Warning, {IDOK},
            IDOK);
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(ReadProfile(inst.folder / L"A.ini")["A"]["K"], "A");  // the section Windows reads
  EXPECT_EQ(ReadProfile(inst.folder / L"Z.ini")["Z"]["K"], "Z");
}

// No user would get a settings file: the dialog refuses in place of the confirmation, naming
// every user with the reason, and nothing changes.
TEST(Conversion, NoUserToConvertIsRefusedAndTouchesNothing) {
  Installation inst(L"no-user");
  inst.Settings(Ini({"[CON]", "Name=device", "[empty]"}));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  q4t::RunReport report;
  report.skipped = {{"CON", q4t::SkipReason::DeviceName}, {"empty", q4t::SkipReason::NoKeys}};
  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::NoUserToConvertMessage(report, 932, q4t::Language::Japanese).text),
            BoxIcon::Error, {IDOK}, IDOK, "no-user-to-convert");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

// A settings file in UTF-8 without a byte-order mark is read as Windows reads it, and the
// confirmation says so.
TEST(Conversion, TheConfirmationSaysWhenTheSettingsFileLooksLikeUtf8) {
  if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (932)";
  Installation inst(L"utf8");
  inst.Settings("[\xE5\xB1\xB1\xE7\x94\xB0]\r\nName=a\r\n");  // [山田] in UTF-8
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  q4t::RunReport report;
  report.looks_like_utf8 = true;
  app->Click(IDOK);
  ExpectBox(*app, Wide(q4t::ConfirmMessage(report, 932, q4t::Language::Japanese).text), BoxIcon::Information,
            {IDOK, IDCANCEL}, IDCANCEL, "confirm-utf8");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

// Per-user files there before any conversion are merged into: the confirmation names each with
// what of it will stay beside the user's settings (its own keys, its other sections), and
// Cancel touches nothing.
TEST(Conversion, TheConfirmationNamesThePerUserFilesThereBeforeAndCancelTouchesNothing) {
  Installation inst(L"既にある");
  inst.Settings(Ini({"[u001]", "Name=一郎", "Color=5", "[u002]", "Name=二郎"}));
  ASSERT_TRUE(WriteBytes(inst.folder / L"u001.ini",
                         Ini({"[u001]", "Name=古い名前", "表示色=赤", "Font=明朝", "[共有]", "Memo=x"})));
  ASSERT_TRUE(WriteBytes(inst.folder / L"u002.ini", Ini({"[u002]", "Name=昔の二郎"})));
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  q4t::RunReport report;
  report.existing_files = {{.user_id = "u001",
                            .settings_file = Sjis(inst.folder / L"u001.ini"),
                            .surviving = {Sjis(L"表示色"), "Font", Sjis(L"[共有]")}},
                           {.user_id = "u002", .settings_file = Sjis(inst.folder / L"u002.ini")}};
  const std::string expected = q4t::ConfirmMessage(report, 932, q4t::Language::Japanese).text;
  ASSERT_NE(expected.find(Utf8(inst.folder / L"u001.ini") + " : 表示色, Font, [共有]"), std::string::npos)
      << expected;
  app->Click(IDOK);
  ExpectBox(*app, Wide(expected), BoxIcon::Information, {IDOK, IDCANCEL}, IDCANCEL, "confirm-existing-files");
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

}  // namespace
}  // namespace dialog_test
