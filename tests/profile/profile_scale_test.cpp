// No limits: values, names and lists of any length come back whole, and files of many
// thousands of sections and keys are read and written without a lookup that walks the file
// (these tests would take hours with one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/profile_test_support.h"

namespace q4t::testing {
namespace {

// Text of `size` bytes that mixes double-byte characters with trail bytes '\' and ']' into
// ASCII, so a cut or a misread trail byte shows.
std::string LongText(std::size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += std::to_string(i) + (i % 2 ? kSoft : kZo);
  return s;
}

TEST(ProfileScale, LongNamesAndValuesComeBackWhole) {
  const std::string value = LongText(1 << 20), section = LongText(100000) + "S", key = LongText(70000) + "K";
  std::string file = "[" + section + "]\r\n" + key + "=" + value + "\r\n[next]\r\nk=after\r\n";
  Profile p = Profile::Parse(file, CodePage::Japanese());
  ASSERT_EQ(p.SectionNames().size(), 2u);
  EXPECT_EQ(p.SectionNames()[0], section);
  EXPECT_EQ(p.KeyNames(section), std::vector<std::string>{key});
  EXPECT_EQ(p.Value(section, key), value);
  EXPECT_EQ(p.Value("next", "k"), "after");

  Profile written = Profile::Empty(CodePage::Japanese());
  written.Set(section, key, value);
  EXPECT_EQ(written.Serialize(), "[" + section + "]\r\n" + key + "=" + value + "\r\n");
}

TEST(ProfileScale, ListsBeyondAnyBufferComeBackWhole) {
  const int kKeys = 50000, kSections = 50000;
  std::string file = "[big]\r\n";
  for (int i = 0; i < kKeys; ++i) file += "key" + std::to_string(i) + kZo + "=" + std::to_string(i) + "\r\n";
  for (int i = 0; i < kSections; ++i)
    file += "[Section" + std::to_string(i) + "]\r\nvalue=" + std::to_string(i) + "\r\n";
  Profile p = Profile::Parse(file, CodePage::Japanese());

  std::vector<std::string> keys = p.KeyNames("BIG");
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kKeys));
  EXPECT_EQ(keys.front(), "key0" + kZo);
  EXPECT_EQ(keys.back(), "key" + std::to_string(kKeys - 1) + kZo);
  std::vector<std::string> sections = p.SectionNames();
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(kSections + 1));
  EXPECT_EQ(sections.back(), "Section" + std::to_string(kSections - 1));
  for (int i = 0; i < kKeys; i += 7) ASSERT_EQ(p.GetInt("big", "KEY" + std::to_string(i) + kZo, -1), i);
  for (int i = 0; i < kSections; i += 7) ASSERT_EQ(p.GetInt("section" + std::to_string(i), "VALUE", -1), i);
  EXPECT_EQ(p.Value("section" + std::to_string(kSections), "value"), std::nullopt);
}

// The way a per-user file is built: one Set after another into an empty profile, then one
// write; and the same keys written again into the parsed result.
TEST(ProfileScale, ManyWritesIntoOneSection) {
  const int kKeys = 100000;
  Profile p = Profile::Empty(CodePage::Japanese());
  for (int i = 0; i < kKeys; ++i) p.Set(kHyouji, "k" + std::to_string(i), std::to_string(i));
  for (int i = 0; i < kKeys; i += 2) p.Set(kHyouji, "K" + std::to_string(i), "even");
  std::string bytes = p.Serialize();

  std::string expected = "[" + kHyouji + "]\r\n";
  for (int i = 0; i < kKeys; ++i)
    expected += "k" + std::to_string(i) + "=" + (i % 2 ? std::to_string(i) : "even") + "\r\n";
  ASSERT_EQ(bytes, expected);

  Profile again = Profile::Parse(bytes, CodePage::Japanese());
  for (int i = 0; i < kKeys; ++i) again.Set(kHyouji, "k" + std::to_string(i), "x");
  EXPECT_EQ(again.KeyNames(kHyouji).size(), static_cast<std::size_t>(kKeys));
  EXPECT_EQ(again.Value(kHyouji, "k99999"), "x");
}

}  // namespace
}  // namespace q4t::testing
