// Q4T.exe driven from outside, as a user drives it: what the dialog shows in each state of the
// folder, the list, the check box, leaving without converting, and F1.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/help_choice.h"
#include "help_listener.h"
#include "html_handler.h"
#include "res/resource.h"
#include "text_fit.h"
#include "window_probe.h"

#include "dialog_steps.h"

namespace dialog_test {
namespace {

// ---------------------------------------------------------------------------------------------
// States in which nothing can be converted.

struct UnavailableCase {
  const char* name;
  std::function<void(Installation&)> prepare;
  std::wstring status;
  friend void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }
};

class UnavailableState : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(UnavailableState, ShowsTheReasonOnTheDisabledButtonAndOffersOnlyExit) {
  const UnavailableCase& c = GetParam();
  Installation inst(Wide(c.name));
  c.prepare(inst);
  const FolderContents before = Snapshot(inst.folder.path());

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot(std::string("state-") + c.name);

  EXPECT_EQ(Utf8(view.caption), "Q4T");
  EXPECT_EQ(Utf8(view.convert.text), Utf8(c.status));
  EXPECT_FALSE(view.convert.enabled);
  EXPECT_FALSE(view.copy_data.enabled);
  EXPECT_EQ(view.copy_data_check, BST_UNCHECKED);
  EXPECT_TRUE(view.users.empty());
  EXPECT_TRUE(view.exit.enabled);
  EXPECT_EQ(Utf8(view.exit.text), Utf8(kExitCaption));
  EXPECT_EQ(view.focus_id, IDCANCEL);
  // Nothing to go back to: the check box keeps its row, the revert button stays hidden.
  EXPECT_TRUE(view.copy_data.visible);
  EXPECT_FALSE(view.revert.visible);
  ExpectTextsFit(view);

  app->Click(IDCANCEL);
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

// A settings path of 262 bytes for an executable path of 257: the program starts, the
// settings file cannot be named.
void MakeDeepFolder(Installation& inst) {
  std::wstring deep = inst.folder.path();
  const std::size_t target = 249;
  while (deep.size() < target) {
    const std::size_t part = std::min<std::size_t>(60, target - deep.size() - 1);
    deep += L"\\" + std::wstring(part, L'd');
    MakeFolder(deep);
  }
  inst.MoveProgramTo(deep);
}

const std::wstring kNoSettings =
    Wide(q4t::StatusText(q4t::SettingsState::NoSettingsFile, q4t::Language::Japanese));
const std::wstring kNoUsers = Wide(q4t::StatusText(q4t::SettingsState::NoUsers, q4t::Language::Japanese));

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
                          inst.Settings(Ini({"[u001]", "a=1", "[Default]", "MU=-2"}));
                        },
                        kMultiUser},
        UnavailableCase{"empty", [](Installation& inst) { inst.Settings(""); }, kNoUsers},
        UnavailableCase{"comments-only",
                        [](Installation& inst) {
                          inst.Settings(Ini({"; KumoTaba", "; none"}));
                        },
                        kNoUsers},
        UnavailableCase{"path-too-long",
                        [](Installation& inst) {
                          MakeDeepFolder(inst);
                          inst.Settings(Ini({"[u001]", "a=1"}));
                        },
                        Wide(q4t::StatusText(q4t::SettingsState::PathTooLong, q4t::Language::Japanese))}),
    [](const auto& info) {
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
  if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page (932), the system's is " << ::GetACP();
  Installation inst(GetParam().folder);
  // File order differs from sorted order; Default (MU=0) is a user like any other.
  const std::vector<std::wstring> in_file = {L"u003", L"ユーザ２", L"Default", L"abc", L"u001", L"Zeta"};
  std::vector<std::string> lines;
  for (const std::wstring& id : in_file) {
    lines.push_back("[" + Utf8(id) + "]");
    lines.push_back(id == L"Default" ? "MU=0" : "Name=x");
  }
  inst.Settings(Ini(lines));

  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot(std::string("ready-") + GetParam().name);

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
  EXPECT_TRUE(view.copy_data.visible);
  EXPECT_FALSE(view.revert.visible);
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

TEST(ReadyState, LongListScrollsWithoutSnappingToWholeLines) {
  Installation inst(L"long");
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) {
    lines.push_back("[user" + std::to_string(100 + i) + "]");
    lines.push_back("a=1");
  }
  inst.Settings(Ini(lines));
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;
  const DialogView view = app->Read();
  app->Screenshot("ready-long-list");
  EXPECT_EQ(view.users.size(), 40u);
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
  const auto probe = ProbeWindow(app->dialog(), app->thread_id());
  // Under the i386 emulator the hook DLL has been seen not to answer at all; everywhere else a
  // missing answer is a failure.
  if (!probe && ::GetEnvironmentVariableW(L"Q4T_EMULATED", nullptr, 0) != 0) {
    app->Click(IDCANCEL);
    GTEST_SKIP() << "the window probe's hook gets no answer under the i386 emulator";
  }
  ASSERT_TRUE(probe.has_value()) << "the probe got no answer from inside the program";
  // The large icon is the one LoadIcon shares for the module; the small one is a 16x16 image
  // of the dialog's own, and the drag icon is the large one.
  EXPECT_NE(probe->big_icon, 0u);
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

  TickCopyData(*app, "copy-data-warning");
  EXPECT_EQ(app->Read().copy_data_check, BST_CHECKED);

  app->Click(IDC_COPY_DATA);
  ExpectNoFurtherBox(*app);
  EXPECT_EQ(app->Read().copy_data_check, BST_UNCHECKED);
  // The dialog is the active window again, as a user sees it.
  app->Screenshot("ready-active");

  TickCopyData(*app);
  EXPECT_EQ(app->Read().copy_data_check, BST_CHECKED);

  app->Click(IDCANCEL);
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

// ---------------------------------------------------------------------------------------------
// Leaving without converting.

struct LeaveCase {
  const char* name;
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
  TickCopyData(*app);

  GetParam().leave(*app);
  ExpectEndWithFolderAsBefore(*app, inst, before);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Leaving,
                         ::testing::Values(LeaveCase{"ExitButton",
                                                     [](const AppSession& a) { a.Click(IDCANCEL); }},
                                           LeaveCase{"Escape", [](const AppSession& a) { a.Key(VK_ESCAPE); }},
                                           LeaveCase{"CloseBox", [](const AppSession& a) { a.CloseBox(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// F1: the help file beside the program where an installation ships one, asked for as always;
// otherwise the guide page beside the program, opened through the shell in the browser.

enum class HelpAnswer { HelpEngine, Browser, PageMissing, PageNotOpened };

struct HelpCase {
  const char* name;
  bool help_file;   // Q4T.HLP beside the program
  bool guide_page;  // Q4T-guide.html beside the program
  bool browser;     // a program registered to open .html files; else their type has none
  HelpAnswer answer;
  friend void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }
};

// The system's own text for `code`, as a box shows it.
std::string SystemText(DWORD code) {
  wchar_t text[512] = {};
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             text, static_cast<DWORD>(std::size(text)), nullptr);
  while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ')) --n;
  return Utf8(std::wstring(text, n));
}

class Help : public ::testing::TestWithParam<HelpCase> {};

TEST_P(Help, F1OpensTheHelpFileTheGuidePageOrSaysWhereThePageBelongs) {
  const HelpCase& c = GetParam();
  HelpListener engine;
  ASSERT_TRUE(engine.ok());
  Installation inst(L"ヘルプ");
  inst.Settings(TwoUsers(inst));
  const std::wstring page = inst.folder / L"Q4T-guide.html";
  // Any bytes: the help engine reads the help file, Q4T only sees that it is there.
  if (c.help_file) {
    ASSERT_TRUE(WriteBytes(inst.folder / L"Q4T.HLP", "?_\x03\x00"));
  }
  if (c.guide_page) {
    ASSERT_TRUE(WriteBytes(page, "<html><body>guide</body></html>"));
  }
  TempFolder records(L"opened");
  const std::wstring record = records / L"opened.txt";
  const HtmlHandler handler = c.browser ? HtmlHandler::Recorder(record) : HtmlHandler::None();
  ASSERT_TRUE(handler.ok());
  const FolderContents before = Snapshot(inst.folder.path());
  auto app = inst.Start();
  ASSERT_TRUE(app) << inst.start_error;

  app->Key(VK_F1);
  switch (c.answer) {
    case HelpAnswer::HelpEngine:
      ASSERT_TRUE(WaitFor(10000, [&] { return !engine.requests().empty(); })) << "no help request arrived";
      EXPECT_EQ(engine.requests().front().command, static_cast<unsigned>(HELP_CONTEXT));
      EXPECT_EQ(engine.requests().front().data, 0x20066ul);
      EXPECT_EQ(engine.requests().front().file, Sjis(inst.folder / L"Q4T.HLP"));
      break;
    case HelpAnswer::Browser:
      ASSERT_TRUE(WaitFor(10000, [&] { return ReadBytes(record).has_value(); }))
          << "the browser was not started";
      break;
    case HelpAnswer::PageMissing:
      ExpectBox(*app, Wide(GuidePageMissingText(Utf8(page))), BoxIcon::Warning, {IDOK}, IDOK,
                "box-guide-missing");
      break;
    case HelpAnswer::PageNotOpened:
      ExpectBox(*app, Wide(GuidePageNotOpenedText(Utf8(page), SystemText(ERROR_NO_ASSOCIATION))),
                BoxIcon::Warning, {IDOK}, IDOK, "box-guide-not-opened");
      break;
  }
  ExpectNoFurtherBox(*app);  // also the time for anything else F1 might have started
  EXPECT_TRUE(app->Running());
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());

  // One answer to one press, and the folder as it was.
  EXPECT_EQ(engine.requests().size(), c.answer == HelpAnswer::HelpEngine ? 1u : 0u);
  EXPECT_EQ(ReadBytes(record),
            c.answer == HelpAnswer::Browser ? std::optional(Utf8(page) + "\n") : std::nullopt);
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, Help,
    ::testing::Values(HelpCase{"HelpFileBesideTheProgram", true, true, true, HelpAnswer::HelpEngine},
                      HelpCase{"HelpFileWithoutTheGuidePage", true, false, true, HelpAnswer::HelpEngine},
                      HelpCase{"GuidePageInTheBrowser", false, true, true, HelpAnswer::Browser},
                      HelpCase{"NeitherFile", false, false, true, HelpAnswer::PageMissing},
                      HelpCase{"NoProgramForTheGuidePage", false, true, false, HelpAnswer::PageNotOpened}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dialog_test
