// SourceBytes() is what was read, edits or not. Entries(section) answers in one pass what KeyNames and
// GetString answer key by key, on every fixture and on a section long enough to take the index path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "profile/file_encoding.h"
#include "profile/profile.h"

namespace q4t {
namespace {

void ExpectSameAsKeyByKey(const Profile& p, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> expected;
  for (const std::string& key : p.KeyNames(section))
    expected.emplace_back(key, p.GetString(section, key, ""));
  EXPECT_EQ(p.Entries(section), expected) << "section [" << section << "]";
  std::deque<std::string> converted;
  auto views = p.EntryViews(section, converted);
  using Owned = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Owned(views.begin(), views.end()), expected);
  // Views into the file's own bytes unless the text had to be converted from UTF-16 or UTF-8.
  if (ini::EncodingOf(p.SourceBytes()) == ini::Encoding::Ansi) {
    EXPECT_TRUE(converted.empty());
  }
}

TEST(ProfileEntriesTest, MatchesKeyByKeyAnswersOnEveryFixture) {
  CodePage code_page = CodePage::Japanese();
  int files = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(Q4T_SOURCE_DIR) + "/tests/profile/fixtures")) {
    if (e.path().extension() != ".ini") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Profile p = Profile::Parse(bytes.str(), code_page);
    EXPECT_EQ(p.SourceBytes(), bytes.str());  // the change checks compare the file with these
    p.Set("new section", "k", "v");
    EXPECT_EQ(p.SourceBytes(), bytes.str());
    for (const std::string& section : p.SectionNames()) ExpectSameAsKeyByKey(p, section);
    ++files;
  }
  EXPECT_GT(files, 10);
}

TEST(ProfileEntriesTest, LongSectionWithDuplicatesKeepsTheFirstValue) {
  std::string text = "[s]\r\n";
  for (int i = 0; i < 200; ++i) text += "k" + std::to_string(i % 150) + "=v" + std::to_string(i) + "\r\n";
  text += "K3 = late\r\n;c=1\r\n";
  Profile p = Profile::Parse(text, CodePage::Japanese());
  ExpectSameAsKeyByKey(p, "s");
  auto entries = p.Entries("s");
  ASSERT_EQ(entries.size(), 201u);
  EXPECT_EQ(entries[153], (std::pair<std::string, std::string>{"k3", "v3"}));
}

}  // namespace
}  // namespace q4t
