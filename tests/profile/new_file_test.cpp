// A per-user file written from nothing: NewProfileBytes must give exactly the bytes the engine
// gives for an empty profile and the same writes, and ExactValue must make every value read
// back as itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "profile/new_file.h"
#include "tests/support/profile_test_support.h"

namespace q4t::testing {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string ThroughTheEngine(const std::string& section, const Entries& entries) {
  Profile p = Profile::Empty(CodePage::Japanese());
  for (const auto& [key, value] : entries) p.Set(section, key, value);
  return p.Serialize();
}

TEST(NewProfileBytes, AreWhatTheEngineWrites) {
  Entries many;
  for (int i = 0; i < 100; ++i) many.emplace_back("Key" + std::to_string(i % 70), "v" + std::to_string(i));
  many.emplace_back("KEY5", "last");
  const std::vector<std::pair<std::string, Entries>> cases = {
      {"u001", {{"FilePath", "D:\\Data\\u001.kvt"}, {"Theme", "dark"}}},
      {"  u002  ", {{" Spaced ", "  value  "}, {"x", ""}}},
      {"u003", {{"Key", "1"}, {"key", "2"}, {"KEY", "3"}}},                  // one line, the last value
      {"\x95\x5C\x8E\xA6\x8C\x57", {{"\x95\x5C", "\x95\x5C"}, {"a", "b"}}},  // 表示係: trail bytes 0x5C
      {"\x82\x60", {{"\x82\x60", "1"}, {"\x82\x81", "2"}}},                  // Ａ and ａ: two names
      {"u004", {{"k", std::string("with\0nul", 8)}, {std::string("n\0ul", 4), "v"}}},
      {"u005", {{"a=b", "1"}, {"a", "2"}}},           // a name with '=' reads back as another
      {"u006", {{"[x]", "1"}, {"y", "2"}}},           // a key that reads as a section
      {"u007]x", {{"k", "v"}}},                       // a header with ']' inside
      {"u008", {}},                                   // nothing written: no file content
      {"u009", {{"k\x81", "lead byte at the end"}}},  // takes the '=' as its trail byte
      {"u010", many},
      {"u011", {{"[x", "y]"}, {"z", "1"}}},    // a key line that the value makes a section header
      {"u012", {{"k", "v\x81"}, {"z", "1"}}},  // a value ending in a lone lead byte
  };
  for (const auto& [section, entries] : cases) {
    SCOPED_TRACE(Escaped(section));
    const std::vector<std::pair<std::string_view, std::string_view>> views(entries.begin(), entries.end());
    EXPECT_EQ(Escaped(NewProfileBytes(section, views, CodePage::Japanese())),
              Escaped(ThroughTheEngine(section, entries)));
  }
}

TEST(ExactValue, EveryValueReadsBackAsItself) {
  const std::vector<std::string> values = {"plain",    "  leading", "trailing  ", "\tboth\t",  "\"quoted\"",
                                           "'single'", "\"",        "'",          "\"\"",      "\" x",
                                           "x \"",     "'mixed\"",  "\x95\x5C",   "\x95\x5C ", " \x95\x5C",
                                           "",         "a \"b\" c", "\x01x\x1f"};
  // The rule is the ANSI file's; a file with a byte-order mark is written through the same
  // rule and must read back the same.
  for (const std::string start : {"", "\xEF\xBB\xBF", "\xFF\xFE"}) {
    for (const std::string& value : values) {
      SCOPED_TRACE(Escaped(start) + " " + Escaped(value));
      Profile p = Profile::Parse(start, CodePage::Japanese());
      p.Set("u", "k", ExactValue("k", value, CodePage::Japanese()));
      Profile reread = Profile::Parse(p.Serialize(), CodePage::Japanese());
      EXPECT_EQ(Escaped(reread.GetString("u", "k", "(missing)")), Escaped(value));
    }
  }
}

// The scan skips plain bytes eight at a time: a lead byte, CR or LF at any offset from the
// start of a word must still be taken character by character. "\x81\n" is one character, so
// it never ends a line; "\x81=" is one character, so that '=' never ends a name.
TEST(ProfileParse, LeadBytesAtEveryOffsetOfTheWordScan) {
  for (int pad = 0; pad <= 17; ++pad) {
    SCOPED_TRACE(pad);
    const std::string name = std::string(static_cast<std::size_t>(pad), 'x') + "k\x81\n";
    const std::string other = std::string(static_cast<std::size_t>(pad), 'y') + "\x81=";
    const std::string text = "[s]\r\n" + name + "=1\r\n" + other + "=2\n" + "z=3\r";
    Profile p = Profile::Parse(text, CodePage::Japanese());
    const Entries expected = {{name, "1"}, {other, "2"}, {"z", "3"}};
    EXPECT_EQ(p.Entries("s"), expected);
  }
}

}  // namespace
}  // namespace q4t::testing
