// Q4T.exe driven from outside, as a user drives it: each test copies the program into a fresh
// folder with a settings file, starts it, reads its dialog and message boxes, clicks, and
// checks the folder afterwards. What the tests share: the dialog's own texts, the settings
// most of them start from, and the steps of reading and answering a box.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app_session.h"
#include "conversion/messages.h"
#include "conversion/outcome_terms.h"
#include "conversion/outcomes.h"
#include "installation.h"
#include "remote_ui.h"
#include "res/resource.h"
#include "test_folder.h"

namespace dialog_test {

// The dialog's own texts, from its template. The texts of the boxes and of the convert button's
// states come from the conversion's messages, whose wording messages_test pins.
inline const std::wstring kConvertCaption = L"設定ファイルの変換";
inline const std::wstring kExitCaption = L"終了";
inline const std::wstring kLabel = L"現在利用中のユーザ : ";
inline const std::wstring kCopyDataCaption = L"既存のデータファイルもユーザごとに複製";

inline const std::wstring kCopyDataWarning = Wide(q4t::CopyDataWarningMessage(q4t::Language::Japanese).text);
inline const std::wstring kConfirm =
    Wide(q4t::ConfirmMessage(q4t::RunReport{}, 932, q4t::Language::Japanese).text);
inline const std::wstring kDone = Wide(q4t::DoneMessage(q4t::RunReport{}, 932, q4t::Language::Japanese).text);
inline const std::wstring kNotConverted = Wide(q4t::EmptyListMessage(q4t::Language::Japanese).text);

// Two users sharing one data file, written as KumoTaba writes it.
inline std::string TwoUsers(const Installation& inst) {
  const std::string shared = Utf8(inst.folder / L"data\\shared.kvt");
  return Ini(
      {"[u002]", "FilePath=" + shared, "Name=二郎", "[u001]", "FilePath=" + shared, "Name=一郎", "Color=3"});
}

// The system's reason for a failure arrives in the box as text, not as undecodable bytes.
inline void ExpectReadable(const std::wstring& text) {
  EXPECT_EQ(text.find(L'\uFFFD'), std::wstring::npos) << "undecodable bytes in: " << Utf8(text);
}

inline void ExpectNoFurtherBox(const AppSession& app) {
  auto box = app.WaitForBox(1500);
  EXPECT_FALSE(box.has_value()) << "unexpected box: " << Utf8(box ? box->text : L"");
}

// The next box, which the test expects to say `expected`: the program's own, over the dialog.
inline std::optional<BoxView> NextBox(const AppSession& app, const std::string& expected) {
  auto box = app.WaitForBox();
  if (!box) {
    ADD_FAILURE() << "no message box appeared; expected: " << expected;
    return box;
  }
  EXPECT_EQ(box->owner, app.dialog());
  EXPECT_EQ(Utf8(box->caption), "Q4T");
  return box;
}

// The box the test expects next: read, compared, photographed, answered.
inline void ExpectBox(const AppSession& app, const std::wstring& text, BoxIcon icon,
                      const std::vector<int>& buttons, int answer, const std::string& screenshot = {}) {
  auto box = NextBox(app, Utf8(text));
  if (!box) return;
  EXPECT_EQ(Utf8(box->text), Utf8(text));
  EXPECT_EQ(box->icon, icon);
  EXPECT_EQ(box->buttons, buttons);
  EXPECT_EQ(box->default_button, IDOK);
  if (!screenshot.empty()) app.Screenshot(screenshot);
  EXPECT_TRUE(app.Answer(*box, answer));
}

// `text` up to and with the first `part`: what a box says before the system's reason, which is
// whatever Windows says.
inline std::string UpToAndWith(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << part << "\" in: " << text;
    return text;
  }
  return text.substr(0, at + part.size());
}

// The box of a failure the test expects next, whose text starts with `start` and goes on with
// the system's reason: read, compared, photographed, answered.
inline void ExpectFailureBox(const AppSession& app, const std::string& start, const std::string& screenshot) {
  auto box = NextBox(app, start);
  if (!box) return;
  app.Screenshot(screenshot);
  EXPECT_EQ(Utf8(box->text).substr(0, start.size()), start) << Utf8(box->text);
  ExpectReadable(box->text);
  EXPECT_EQ(box->icon, BoxIcon::Error);
  EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(app.Answer(*box, IDOK));
}

// Ticks the check box for data copies and accepts the warning it brings.
inline void TickCopyData(const AppSession& app, const std::string& screenshot = {}) {
  app.Click(IDC_COPY_DATA);
  ExpectBox(app, kCopyDataWarning, BoxIcon::Warning, {IDOK}, IDOK, screenshot);
}

// A conversion with nothing to report, from the button to the program's end: confirmed, and
// the final box answered.
inline void ConvertToTheEnd(const AppSession& app, const std::string& done_screenshot = {}) {
  app.Click(IDOK);
  ExpectBox(app, kConfirm, BoxIcon::Information, {IDOK, IDCANCEL}, IDOK);
  ExpectBox(app, kDone, BoxIcon::Information, {IDOK}, IDOK, done_screenshot);
  EXPECT_TRUE(app.WaitForExit());
}

// The program ends, and the folder holds what it held `before`, byte for byte.
inline void ExpectEndWithFolderAsBefore(const AppSession& app, const Installation& inst,
                                        const FolderContents& before) {
  EXPECT_TRUE(app.WaitForExit());
  EXPECT_EQ(Snapshot(inst.folder.path()), before);
}

// The convert button's text in a folder converted already.
inline const std::wstring kMultiUser =
    Wide(q4t::StatusText(q4t::SettingsState::AlreadyMultiUser, q4t::Language::Japanese));

}  // namespace dialog_test
