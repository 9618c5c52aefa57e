// The language of the command line's own texts: the first locale variable that is set wins,
// as for every POSIX program; the system's interface language only where none is.
#include "cli/language.h"

#include <gtest/gtest.h>

namespace q4t::cli {
namespace {

TEST(LanguageTest, FirstVariableSetDecides) {
  constexpr Language ja = Language::Japanese, en = Language::English;
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    const char* system_ui;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", "", ja},
      {nullptr, nullptr, "C", "ja", en},                // LANG=C gives English, whatever the system
      {"C", nullptr, "ja_JP.UTF-8", "", en},            // LC_ALL before LANG
      {nullptr, "ja_JP.eucJP", "en_US.UTF-8", "", ja},  // LC_MESSAGES before LANG
      {"", "", "ja", "en", ja},                         // empty counts as not set
      {nullptr, nullptr, nullptr, "ja", ja},            // none set: the interface language
      {nullptr, nullptr, nullptr, "", en},
      {nullptr, nullptr, "POSIX", "", en},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageOf(c.lc_all, c.lc_messages, c.lang, c.system_ui), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-") << " " << c.system_ui;
}

}  // namespace
}  // namespace q4t::cli
