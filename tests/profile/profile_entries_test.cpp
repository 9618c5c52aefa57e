// SourceBytes() is what was read, edits or not. Entries(section) answers in one pass what KeyNames and
// GetString answer key by key, on every fixture and on a section long enough to take the index path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ascii_case.h"
#include "profile/file_encoding.h"
#include "profile/profile.h"

namespace q4t {
namespace {

void ExpectSameAsKeyByKey(const Profile& p, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> expected;
  for (const std::string& key : p.KeyNames(section))
    expected.emplace_back(key, p.GetString(section, key, ""));
  EXPECT_EQ(p.Entries(section), expected) << "section [" << section << "]";
  EXPECT_EQ(p.HasKeys(section), !expected.empty()) << "section [" << section << "]";
  const SectionEntries walked = p.Section(section);
  using Owned = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Owned(walked.list().begin(), walked.list().end()), expected);
  // Views into the file's own bytes unless the text had to be converted from UTF-16 or UTF-8
  // (or was written since: the fixtures' "new section").
  if (ini::EncodingOf(p.SourceBytes()) == ini::Encoding::Ansi && section != "new section") {
    const std::string_view text = p.SourceBytes();
    for (const auto& [key, value] : walked.list()) {
      EXPECT_TRUE(key.empty() || (key.data() >= text.data() && key.data() < text.data() + text.size()));
      EXPECT_TRUE(value.empty() || (value.data() >= text.data() && value.data() < text.data() + text.size()));
    }
  }
  // Find answers what Value answers: for each listed name, in other letter cases, padded as a
  // caller might pass it, and for names that are not there or are comments.
  std::vector<std::string> asked = {"", " ", "missing", ";", ";c", "k\0x"};
  for (const auto& [key, value] : expected) {
    std::string upper(key), lower(key);
    for (char& c : upper) c = AsciiUpper(c);
    for (char& c : lower) c = AsciiLower(c);
    asked.insert(asked.end(),
                 {key, upper, lower, " " + key + "\t", key + std::string(1, '\0') + "tail", ";" + key});
  }
  for (const std::string& key : asked) {
    std::optional<std::string> want = p.Value(section, key);
    std::optional<std::string_view> got = walked.Find(key);
    EXPECT_EQ(got.has_value(), want.has_value()) << "[" << section << "] " << key;
    if (got && want) {
      EXPECT_EQ(*got, *want) << "[" << section << "] " << key;
    }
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

// Names a lookup cannot take as listed: one cut at a NUL after white space (found only under
// its trimmed name, which is another key), comment lines, a section listed with white space,
// and names a line without '=' hides.
TEST(ProfileEntriesTest, FindAnswersAsValueForNamesALookupTrims) {
  using namespace std::string_literals;
  const std::string text =
      "[s]\r\nab \0x=cut\r\n;c=comment\r\nAB=second\r\nab=third\r\nk=\"q\"\r\n"
      "[t \0z]\r\nk=in t\r\n[t]\r\nk=plain t\r\n[comments only]\r\n;a=1\r\n;b=2\r\n"
      "[bare]\r\nk=1\r\n hidden \r\nHIDDEN=2\r\nalone\r\nk\r\n"s;
  Profile p = Profile::Parse(text, CodePage::Japanese());
  for (const std::string& section : {"s"s, "t "s, "t"s, "comments only"s, "bare"s})
    ExpectSameAsKeyByKey(p, section);
  const SectionEntries bare = p.Section("bare");
  EXPECT_EQ(bare.list(), (std::vector<SectionEntries::Entry>{{"k", "1"}, {"HIDDEN", ""}}));
  EXPECT_EQ(bare.Find("hidden"), std::nullopt);
  EXPECT_EQ(bare.Find("alone"), std::nullopt);
  EXPECT_EQ(bare.Find("K"), std::optional<std::string_view>("1"));
  EXPECT_FALSE(bare.AllAnswered());
  EXPECT_FALSE(bare.EachNameOnce());
  const SectionEntries s = p.Section("s");
  EXPECT_TRUE(s.AllAnswered());  // "ab " is answered for by "AB"
  EXPECT_EQ(s.Find("ab"), std::optional<std::string_view>("second"));
  EXPECT_EQ(s.Find(";c"), std::optional<std::string_view>("comment"));
  EXPECT_EQ(s.Find("k"), std::optional<std::string_view>("q"));
  EXPECT_TRUE(s.SameKey(" Ab\t", "aB"));
  EXPECT_FALSE(s.SameKey("ab", "abc"));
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

// Set through a walk writes what Set writes, whatever was edited between the walk and the write:
// on every fixture's every section, keys listed (in other letter case, padded, duplicated), keys
// removed or written since the walk, comments and names that are not there.
TEST(ProfileEntriesTest, SetThroughAWalkWritesWhatSetWrites) {
  using namespace std::string_literals;
  CodePage code_page = CodePage::Japanese();
  std::vector<std::string> texts = {
      "[s]\r\nab \0x=cut\r\n;c=comment\r\nAB=second\r\nab=third\r\nk=\"q\"\r\n[t \0z]\r\nk=in t\r\n[t]\r\nk=1\r\n"s,
      "[d]\r\nx=1\r\nX=2\r\ny=3\r\n\r\n[e]\r\n"s,
      // Lines without '=' that the scripts' names write to (each a key with no value).
      "[b]\r\nabsent\r\n  fresh \r\nk=1\r\nK\r\n;c\r\n padded\r\n"s};
  std::string long_section = "[s]\r\n";
  for (int i = 0; i < 60; ++i)
    long_section += "k" + std::to_string(i % 40) + "=v" + std::to_string(i) + "\r\n";
  texts.push_back(long_section);
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(Q4T_SOURCE_DIR) + "/tests/profile/fixtures")) {
    if (e.path().extension() != ".ini") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    texts.push_back(bytes.str());
  }
  for (const std::string& text : texts) {
    const Profile parsed = Profile::Parse(text, code_page);
    std::vector<std::string> sections = parsed.SectionNames();
    sections.push_back("not there");
    for (const std::string& section : sections) {
      SCOPED_TRACE("[" + section + "] of " + text.substr(0, 40));
      std::vector<std::string> listed = parsed.KeyNames(section);
      // Each script: what is written through the walk, after what is done plainly first.
      struct Step {
        enum { Walked, Plain, Remove } how;
        std::string key, value;
      };
      std::vector<std::vector<Step>> scripts = {
          {{Step::Walked, "absent", "1"}, {Step::Walked, "ABSENT", "2"}},
          {{Step::Plain, "fresh", "1"}, {Step::Walked, "Fresh", "2"}},
          {{Step::Walked, ";c", "3"}, {Step::Walked, " padded\t", "4"}, {Step::Walked, "k\0tail"s, "5"}},
      };
      for (const std::string& key : listed) {
        std::string upper = key;
        for (char& c : upper) c = AsciiUpper(c);
        scripts.push_back({{Step::Walked, key, "new"}, {Step::Walked, " " + upper + " ", "newer"}});
        scripts.push_back({{Step::Remove, key, ""}, {Step::Walked, key, "back"}});
        scripts.push_back({{Step::Plain, upper, "plain"}, {Step::Walked, key, "walked\0cut"s}});
      }
      for (const auto& script : scripts) {
        Profile plain = Profile::Parse(text, code_page), walked_into = Profile::Parse(text, code_page);
        const SectionEntries walked = walked_into.Section(section);
        for (const Step& step : script) {
          switch (step.how) {
            case Step::Walked:
              plain.Set(section, step.key, step.value);
              walked_into.Set(walked, step.key, step.value);
              break;
            case Step::Plain:
              plain.Set(section, step.key, step.value);
              walked_into.Set(section, step.key, step.value);
              break;
            case Step::Remove:
              plain.RemoveKey(section, step.key);
              walked_into.RemoveKey(section, step.key);
              break;
          }
        }
        EXPECT_EQ(walked_into.Serialize(), plain.Serialize()) << script.back().key;
      }
    }
  }
  // A walk of another profile is only a name: the section is looked up in the profile written to.
  Profile a = Profile::Parse("[s]\r\nk=1\r\n", code_page),
          b = Profile::Parse("[x]\r\n[s]\r\nj=1\r\nk=2\r\n", code_page);
  b.Set(a.Section("s"), "k", "3");
  EXPECT_EQ(b.Serialize(), "[x]\r\n[s]\r\nj=1\r\nk=3\r\n");
}

// A key line's name and value are kept from the parse in a compact form that holds short
// names and values written as "name=value"; every other line is read again when asked for.
// Both kinds, at the edges of what the compact form holds, answer the same before and after
// edits to the lines around them, and after the file is written out and read again.
TEST(ProfileEntriesTest, KeysOfEveryLengthAndShapeAnswerTheirValues) {
  struct Case {
    std::string line, name, value;
  };
  auto plain = [](std::size_t name_size, std::size_t value_size, char tag) {
    std::string name = std::string(1, tag) + std::string(name_size - 1, 'n');
    std::string value(value_size, 'v');
    return Case{name + "=" + value, name, value};
  };
  std::vector<Case> cases = {
      plain(1, 0, 'a'),
      plain(62, 1022, 'b'),
      plain(63, 1023, 'c'),
      plain(63, 1022, 'd'),
      plain(62, 1023, 'e'),
      plain(64, 1, 'f'),
      plain(1, 1024, 'g'),
      plain(200, 70000, 'h'),
      {" lead=1", "lead", "1"},
      {"gap =2", "gap", "2"},
      {"after= 3", "after", "3"},
      {"trail=4 \t", "trail", "4"},
      {"quoted=\"5\"", "quoted", "5"},
      {"spaced = \"6 \" ", "spaced", "6 "},
      {"blank=   ", "blank", ""},
      {"cut=7\0tail", "cut", "7"},
      {"=empty name", "", "empty name"},
  };
  cases.back().line = "=empty name";
  cases[cases.size() - 2].line = std::string("cut=7\0tail", 10);
  std::string text = "[s]\r\n";
  for (const Case& c : cases) text += c.line + "\r\n";
  text += "[t]\r\nother=1\r\n";

  auto expect_answers = [&](const Profile& p, const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const Case& c : cases) {
      if (c.name == "edited") continue;
      expected.emplace_back(c.name, c.value);
      EXPECT_EQ(p.Value("s", c.name), std::optional<std::string>(c.value)) << c.name.substr(0, 8);
    }
    std::vector<std::pair<std::string, std::string>> walked;
    const SectionEntries section = p.Section("s");
    for (const auto& [key, value] : section.list())
      if (key != "edited") walked.emplace_back(key, value);
    EXPECT_EQ(walked, expected);
  };
  const CodePage code_page = CodePage::Japanese();
  Profile p = Profile::Parse(text, code_page);
  expect_answers(p, "as read");
  // Edits before, between and after them: a value replaced with a longer one, a key removed, a
  // key added, a section added.
  p.Set("s", "a", "a much longer value than the line had");
  cases[0].value = "a much longer value than the line had";
  p.RemoveKey("s", "gap");
  cases.erase(cases.begin() + 9);
  p.Set("s", "edited", "x");
  p.Set("u", "k", "y");
  expect_answers(p, "after edits");
  EXPECT_EQ(p.Value("t", "other"), std::optional<std::string>("1"));
  expect_answers(Profile::Parse(p.Serialize(), code_page), "written out and read again");
}

}  // namespace
}  // namespace q4t
