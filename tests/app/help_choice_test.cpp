// What F1 opens, where it looks for the guide page, and what it says when it cannot open it.
#include "app/help_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpChoice, AHelpFileBesideTheProgramComesFirstThenTheGuidePage) {
  struct Case {
    bool help_file;
    bool guide_page;
    HelpSource expected;
  };
  const Case cases[] = {
      {true, true, HelpSource::HelpFile},
      {true, false, HelpSource::HelpFile},
      {false, true, HelpSource::GuidePage},
      {false, false, HelpSource::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "help file " << c.help_file << ", guide page " << c.guide_page);
    EXPECT_EQ(ChooseHelpSource(c.help_file, c.guide_page), c.expected);
  }
}

TEST(HelpChoice, TheGuidePageStandsInTheProgramsFolderWhateverTheProgramIsCalled) {
  struct Case {
    const wchar_t* module;
    const wchar_t* page;
  };
  const Case cases[] = {
      {L"C:\\KumoTaba\\Q4T.exe", L"C:\\KumoTaba\\Q4T-guide.html"},
      {L"C:\\KumoTaba\\Q4T-1.0.EXE", L"C:\\KumoTaba\\Q4T-guide.html"},  // renamed: the page is not
      {L"\\\\server\\share\\Kumo.Taba\\Q4T", L"\\\\server\\share\\Kumo.Taba\\Q4T-guide.html"},
      {L"Z:/tmp/kumo/Q4T.exe", L"Z:/tmp/kumo/Q4T-guide.html"},
      {L"C:\\ソフト\\表\\Q4T.exe", L"C:\\ソフト\\表\\Q4T-guide.html"},
      {L"C:Q4T.exe", L"C:Q4T-guide.html"},
      {L"Q4T.exe", L"Q4T-guide.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GuidePagePathFor(c.module), c.page);
  }
}

// The dialog shows these texts byte for byte; the page's path and the system's reason are put in
// as they come.
TEST(HelpChoice, TheGuidePageBoxesSayWhereThePageBelongsInJapaneseThenEnglish) {
  EXPECT_EQ(GuidePageMissingText("C:\\ソフト\\Q4T-guide.html"),
            "ユーザガイドが見つかりません:\n・C:\\ソフト\\Q4T-guide.html\n\n"
            "このファイルを Q4T の zip から取り出し、Q4T.exe と同じフォルダに置いてください。\n\n"
            "The user guide is missing:\nC:\\ソフト\\Q4T-guide.html\n\n"
            "Take this file from the Q4T zip and put it beside Q4T.exe.");
  EXPECT_EQ(
      GuidePageNotOpenedText("C:\\K\\Q4T-guide.html", "アプリケーションが関連付けられていません。"),
      "ユーザガイドを開けませんでした:\n・C:\\K\\Q4T-guide.html "
      "(アプリケーションが関連付けられていません。)\n\n"
      "Web ブラウザを起動し、このファイルを開いてください(ブラウザのウィンドウへドラッグするなど)。\n\n"
      "The user guide could not be opened:\nC:\\K\\Q4T-guide.html\n\n"
      "Start a web browser and open this file in it (drag it into the browser's window, for instance).");
}

}  // namespace
