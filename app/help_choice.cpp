/*
 * Decides what F1 opens from two flags the caller supplies, and builds the guide page's path and
 * both warning texts, without touching a file itself.
 */
#include "app/help_choice.h"

#include "app/framework/module_path.h"

HelpSource ChooseHelpSource(bool help_file_exists, bool guide_page_exists) {
  // A help file is the installation's own choice, so it comes first.
  if (help_file_exists) return HelpSource::HelpFile;
  if (guide_page_exists) return HelpSource::GuidePage;
  return HelpSource::Missing;
}

std::wstring GuidePagePathFor(const std::wstring& module_path) {
  // The folder part keeps its separator, so the name follows directly: C:\Q4T\Q4T.exe gives
  // C:\Q4T\Q4T-guide.html, and a bare Q4T.exe gives Q4T-guide.html.
  return module_path.substr(0, fw::ModuleNameStart(module_path)) + kGuidePageName;
}

// clang-format off

std::string GuidePageMissingText(const std::string& page_path) {
  return "ユーザガイドが見つかりません:\n・" + page_path +
         "\n\nこのファイルを Q4T の zip から取り出し、Q4T.exe と同じフォルダに置いてください。"
         "\n\nThe user guide is missing:\n" +
         page_path + "\n\nTake this file from the Q4T zip and put it beside Q4T.exe.";
}

// The path stands in both languages, the system's reason only in the Japanese half.
std::string GuidePageNotOpenedText(const std::string& page_path, const std::string& reason) {
  return "ユーザガイドを開けませんでした:\n・" + page_path + " (" + reason +
         ")\n\nWeb ブラウザを起動し、このファイルを開いてください(ブラウザのウィンドウへドラッグするなど)。"
         "\n\nThe user guide could not be opened:\n" +
         page_path +
         "\n\nStart a web browser and open this file in it (drag it into the browser's window, for "
         "instance).";
}

// clang-format on
