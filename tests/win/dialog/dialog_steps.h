// Q4T.exe driven from outside, as a user drives it: each test copies the program into a fresh
// folder with a settings file, starts it, reads its dialog and message boxes, clicks, and
// checks the folder afterwards. What the tests share: the dialog's own texts, the settings
// most of them start from, and the steps of reading and answering a box.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app_session.h"
#include "conversion/messages.h"
#include "conversion/outcome_terms.h"
#include "conversion/outcomes.h"
#include "installation.h"
#include "remote_ui.h"
#include "test_folder.h"

namespace dialog_test {

// The dialog's own texts, from its template. The texts of the boxes and of the convert button's
// states come from the conversion's messages, whose wording messages_test pins.
inline const std::wstring kConvertCaption = L"設定ファイルの変換";
inline const std::wstring kExitCaption = L"終了";
inline const std::wstring kLabel = L"現在利用中のユーザ : ";
inline const std::wstring kCopyDataCaption = L"既存のデータファイルもユーザごとに複製";

inline const std::wstring kCopyDataWarning = Wide(q4t::CopyDataWarningMessage(q4t::Language::Japanese).text);
inline const std::wstring kConfirm = Wide(q4t::ConfirmMessage(q4t::RunReport{}, 932, q4t::Language::Japanese).text);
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

// The box the test expects next: read, compared, photographed, answered.
inline void ExpectBox(const AppSession& app, const std::wstring& text, BoxIcon icon,
                      const std::vector<int>& buttons, int answer, const std::string& screenshot = {}) {
  auto box = app.WaitForBox();
  ASSERT_TRUE(box.has_value()) << "no message box appeared; expected: " << Utf8(text);
  EXPECT_EQ(box->owner, app.dialog());
  EXPECT_EQ(Utf8(box->caption), "Q4T");
  EXPECT_EQ(Utf8(box->text), Utf8(text));
  EXPECT_EQ(box->icon, icon);
  EXPECT_EQ(box->buttons, buttons);
  EXPECT_EQ(box->default_button, IDOK);
  if (!screenshot.empty()) app.Screenshot(screenshot);
  EXPECT_TRUE(app.Answer(*box, answer));
}

// The convert button's text in a folder converted already.
inline const std::wstring kMultiUser = Wide(q4t::StatusText(q4t::SettingsState::AlreadyMultiUser, q4t::Language::Japanese));

}  // namespace dialog_test
