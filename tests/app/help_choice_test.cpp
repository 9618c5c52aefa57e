// What F1 opens, and where it looks for the guide page.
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

}  // namespace
