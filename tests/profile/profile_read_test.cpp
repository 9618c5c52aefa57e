// Reading: what the engine answers for each fixture. The answers are those of the real
// GetPrivateProfileStringA / GetPrivateProfileIntA (tests/win holds them against the real
// functions), except where Windows and Wine part ways: there we answer as Windows does, and
// the case says so.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/profile_test_support.h"

namespace q4t::testing {
namespace {

using Names = std::vector<std::string>;

struct ListCase {
  const char* fixture;
  std::optional<std::string> section;  // nullopt: the section names
  Names expected;
};

TEST(ProfileRead, ListsNamesInFileOrder) {
  const std::vector<ListCase> cases = {
      {"comments.ini", std::nullopt, {"comments"}},
      {"comments.ini", "comments", {"key", "#hash", "last"}},  // ';' lines are not listed
      {"whitespace.ini", std::nullopt, {"spaced"}},
      {"whitespace.ini",
       "spaced",
       {"key one", "k2", "k3", "k4", "k5", kIdeographicSpace + "k6" + kIdeographicSpace}},
      {"whitespace.ini", " spaced", {}},  // listing keys takes the section name as given
      {"quotes.ini",
       "q",
       {"double", "single", "open", "close", "inner", "outer", "three", "empty", "lone", "mixed", "twice",
        "\"quoted key\""}},
      // Duplicate sections are all listed; keys come from the first of them, duplicates too.
      {"case_and_duplicates.ini", std::nullopt, {"User", "USER", "other", "user"}},
      {"case_and_duplicates.ini", "uSER", {"Name", "name", "NAME"}},
      // A line without '=' is a key that is never listed (a later key of its name is), and an
      // unclosed '[' does not start a section.
      {"lines_without_equals.ini", std::nullopt, {"s", "t"}},
      {"lines_without_equals.ini", "s", {"k", "after", "[open", "JUST TEXT", "padded text"}},
      {"lines_without_equals.ini", "t", {}},
      {"lines_without_equals.ini", "missing", {}},
      // Windows: lines before the first section belong to none (Wine reads them as section "").
      {"keys_before_first_section.ini", std::nullopt, {"s"}},
      {"keys_before_first_section.ini", "", {}},
      // Windows: "[]" is a section named "" (Wine neither lists nor finds it).
      {"empty_section_name.ini", std::nullopt, {"", "a"}},
      {"empty_section_name.ini", "", {"k"}},
      {"line_ends.ini", std::nullopt, {"cr", "lf", "crlf", "mixed"}},
      {"line_ends.ini", "cr", {"k1"}},
      {"line_ends.ini", "mixed", {"k4", "k5"}},
      {"section_headers.ini", std::nullopt, {"a]b", "tail", "padded", "x", "c] ; see [d"}},
      {"nul_bytes.ini", std::nullopt, {"s", "t"}},
      {"nul_bytes.ini", "s", {"a", "b", "", "q", "t"}},
      {"dbcs_trail_bytes.ini",
       std::nullopt,
       {kSoft, kZero, kZo, "a", kDi, kA, kEsa, kIn, kFullA, kFullSmallA, "Mixed" + kDi}},
      {"dbcs_trail_bytes.ini", kSoft, {kHyouji}},
      {"dbcs_trail_bytes.ini", kZero, {kZe}},
      // A lead byte takes the byte after it: '=' there splits nothing, ']' closes nothing, and
      // a CR after it ends no line.
      {"dbcs_invalid.ini", std::nullopt, {"inv", "cr", "end"}},
      {"dbcs_invalid.ini", "inv", {"ok", "still"}},
      {"dbcs_invalid.ini", "cr", {"k", "after"}},
      {"bom_utf8.ini", std::nullopt, {kHyouji, "User"}},
      {"bom_utf8.ini", kHyouji, {"\x83\x4c\x81\x5b", "k"}},
      {"bom_utf16le.ini", std::nullopt, {kHyouji, "User"}},
      {"bom_utf16be.ini", kHyouji, {"\x83\x4c\x81\x5b"}},
  };
  for (const ListCase& c : cases) {
    Profile p = LoadFixture(c.fixture);
    Names actual = c.section ? p.KeyNames(*c.section) : p.SectionNames();
    EXPECT_EQ(Escaped(actual), Escaped(c.expected))
        << c.fixture << (c.section ? " keys of [" + Escaped(*c.section) + "]" : std::string(" sections"));
  }
}

struct ValueCase {
  const char* fixture;
  std::string section;
  std::string key;
  std::optional<std::string> expected;
};

TEST(ProfileRead, AnswersValues) {
  const std::vector<ValueCase> cases = {
      {"comments.ini", "comments", "key", "value ; not a comment"},
      {"comments.ini", "comments", "#hash", "2"},
      {"comments.ini", "comments", ";hidden", "1"},  // not listed, yet found when asked for
      // White space around names and values is trimmed, around the names asked for too;
      // U+3000 is no white space.
      {"whitespace.ini", "spaced", "key one", "value one"},
      {"whitespace.ini", " spaced ", "  key one  ", "value one"},
      {"whitespace.ini", "\tspaced\v", "\fkey one\r\n", "value one"},
      {"whitespace.ini", "spaced", "k2", "v2"},
      {"whitespace.ini", "spaced", "k3", "v3"},
      {"whitespace.ini", "spaced", "k4", ""},
      {"whitespace.ini", "spaced", "k5", ""},
      {"whitespace.ini", "spaced", "k6", std::nullopt},
      {"whitespace.ini", "spaced", kIdeographicSpace + "k6" + kIdeographicSpace,
       kIdeographicSpace + "v6" + kIdeographicSpace},
      // One pair of matching quotes, after trimming.
      {"quotes.ini", "q", "double", "dq"},
      {"quotes.ini", "q", "single", "sq"},
      {"quotes.ini", "q", "open", "\"unbalanced"},
      {"quotes.ini", "q", "close", "unbalanced\""},
      {"quotes.ini", "q", "inner", " keeps spaces "},
      {"quotes.ini", "q", "outer", "x"},
      {"quotes.ini", "q", "three", "a\"b"},
      {"quotes.ini", "q", "empty", ""},
      {"quotes.ini", "q", "lone", "\""},
      {"quotes.ini", "q", "mixed", "'x\""},
      {"quotes.ini", "q", "twice", "\"a\""},
      {"quotes.ini", "q", "\"quoted key\"", "qv"},
      {"quotes.ini", "q", "quoted key", std::nullopt},
      // Any letter case; the first of duplicate sections and keys wins.
      {"case_and_duplicates.ini", "USER", "name", "first"},
      {"case_and_duplicates.ini", "user", "extra", std::nullopt},
      {"case_and_duplicates.ini", "OTHER", "K", "v"},
      // A line without '=' is found, has no value, and so hides a later key of its name.
      {"lines_without_equals.ini", "s", "just text", std::nullopt},
      {"lines_without_equals.ini", "s", "padded text", std::nullopt},
      {"lines_without_equals.ini", "s", "k", "v"},
      {"lines_without_equals.ini", "s", "after", "1"},
      {"lines_without_equals.ini", "s", "[open", "5"},
      {"keys_before_first_section.ini", "", "early", std::nullopt},
      {"keys_before_first_section.ini", "s", "k", "v"},
      {"empty_section_name.ini", "", "k", "1"},
      {"line_ends.ini", "lf", "k2", "v2"},
      {"line_ends.ini", "crlf", "k3", "v3"},
      {"line_ends.ini", "mixed", "k5", "v5"},
      {"section_headers.ini", "a]b", "k", "1"},
      {"section_headers.ini", "tail", "k", "2"},
      {"section_headers.ini", "padded", "k", "3"},
      {"section_headers.ini", "x", "k", "4"},
      // A NUL ends a name or value as the caller sees it; the line goes on behind it.
      {"nul_bytes.ini", "s", "a", "x"},
      {"nul_bytes.ini", "s", "b", "2"},
      {"nul_bytes.ini", "s", "", "3"},
      {"nul_bytes.ini", "s", "q", "\"a"},
      {"nul_bytes.ini", "s", "t", "a "},
      {"nul_bytes.ini", "t", "k", "1"},
      // Trail bytes '\', '[' and ']' break nothing; trail bytes that look like letters are
      // never folded, so ヂ is not ア and 餌 is not 陰; full-width letters keep their case.
      {"dbcs_trail_bytes.ini", kSoft, kHyouji, kSo},
      {"dbcs_trail_bytes.ini", kZero, kZe, "1"},
      {"dbcs_trail_bytes.ini", kZo, "k", kZo},
      {"dbcs_trail_bytes.ini", "A", "K", "bracket byte after the header"},
      {"dbcs_trail_bytes.ini", kDi, "k", "di"},
      {"dbcs_trail_bytes.ini", kA, "k", "a"},
      {"dbcs_trail_bytes.ini", kEsa, "k", "esa"},
      {"dbcs_trail_bytes.ini", kIn, "k", "in"},
      {"dbcs_trail_bytes.ini", kFullA, "k", "full-width upper"},
      {"dbcs_trail_bytes.ini", kFullSmallA, "k", "full-width lower"},
      {"dbcs_trail_bytes.ini", "MIXED" + kDi, "kEY" + kDi, "mixed"},
      {"dbcs_trail_bytes.ini", "mixed" + kA, "key" + kA, std::nullopt},
      // Invalid sequences keep their bytes.
      {"dbcs_invalid.ini", "inv", "k", std::nullopt},
      {"dbcs_invalid.ini", "inv", "still", "2"},
      {"dbcs_invalid.ini", "cr", "k", "v\x81\rnext=joined to the value"},
      {"dbcs_invalid.ini", "cr", "next", std::nullopt},
      {"dbcs_invalid.ini", "end", "last", "\x81"},
      // Byte-order-marked files answer in the ANSI code page.
      {"bom_utf8.ini", kHyouji, "\x83\x4c\x81\x5b", "\x92\x6c"},
      {"bom_utf8.ini", kHyouji, "k", "\x88\xf8\x97\x70"},
      {"bom_utf16le.ini", kHyouji, "\x83\x4c\x81\x5b", "\x92\x6c"},
      {"bom_utf16le.ini", "user", "mu", "1"},
      {"bom_utf16be.ini", kHyouji, "\x83\x4c\x81\x5b", "\x92\x6c"},
  };
  for (const ValueCase& c : cases) {
    Profile p = LoadFixture(c.fixture);
    EXPECT_EQ(Escaped(p.Value(c.section, c.key)), Escaped(c.expected))
        << c.fixture << " [" << Escaped(c.section) << "] " << Escaped(c.key);
  }
}

TEST(ProfileRead, GetStringFallsBackToTheDefaultWithoutTrailingBlanks) {
  Profile p = LoadFixture("quotes.ini");
  EXPECT_EQ(p.GetString("q", "double", "fallback"), "dq");
  EXPECT_EQ(p.GetString("q", "empty", "fallback"), "");
  EXPECT_EQ(p.GetString("q", "missing", "  fallback  "), "  fallback");
  EXPECT_EQ(p.GetString("nowhere", "double", "   "), " ");  // never the first character
  EXPECT_EQ(p.GetString("q", "missing", ""), "");
}

TEST(ProfileRead, HasSectionFollowsTheSameNameRules) {
  Profile p = LoadFixture("dbcs_trail_bytes.ini");
  EXPECT_TRUE(p.HasSection("mixed" + kDi));
  EXPECT_FALSE(p.HasSection(" mixed" + kDi));  // as given, like a section whose keys are listed
  EXPECT_FALSE(p.HasSection("mixed" + kA));
  EXPECT_FALSE(p.HasSection("\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88"));  // ソフト in UTF-8 is another name
  EXPECT_TRUE(p.HasSection(kSoft));
  EXPECT_FALSE(LoadFixture("keys_before_first_section.ini").HasSection(""));
}

struct IntCase {
  const char* key;
  int def;
  int expected;
};

TEST(ProfileRead, ReadsIntegersAsGetPrivateProfileInt) {
  const std::vector<IntCase> cases = {
      {"plain", 0, 12},
      {"lead", 0, 12},
      {"neg", 0, -5},
      {"hex", 0, 16},
      {"upperdigits", 0, 31},
      {"upperx", 9, 0},
      {"word", 9, 0},
      {"empty", 9, 9},
      {"plus", 0, 7},
      {"wrap", 0, -1},
      {"big", 0, 1215752191},
      {"oct", 0, 10},
      {"quoted", 0, 42},
      {"neghex", 0, -16},
      {"bare0x", 9, 0},
      {"bin", 0, 5},
      {"octal", 0, 15},
      {"signspace", 9, 0},
      {"twosigns", 9, 0},
      {"spaced", 0, 5},
      {"emptyq", 9, 9},
      {"control", 0, 5},
      {"badbin", 9, 0},
      {"min", 0, -2147483647 - 1},
      {"over", 0, -2147483647 - 1},
      {"missing", 42, 42},
  };
  Profile p = LoadFixture("integers.ini");
  for (const IntCase& c : cases) EXPECT_EQ(p.GetInt("i", c.key, c.def), c.expected) << c.key;
  EXPECT_EQ(p.GetInt("nowhere", "plain", -7), -7);
}

struct BesidesCase {
  const char* what;
  std::string bytes;
  Names named;
  std::size_t more = 0;
};

// What a file meant to hold one key holds besides it: every line but the first "[Default]" and
// its first "MU", as lookups take those names; named in the ANSI code page whatever the encoding.
TEST(ProfileRead, LinesBesidesOneKey) {
  const std::string meta = "\x83\x81\x83\x5e";  // メタ: a trail byte that is '^'
  const std::string so = "\x83\x5c";            // ソ: a trail byte that is '\\'
  const std::vector<BesidesCase> cases = {
      {"only the key", "[Default]\r\nMU=1\r\n", {}},
      {"names as lookups take them", "\r\n  [default]  \r\n\t mu = 1\r\n\r\n", {}},
      {"everything else",
       "; note\r\n[Default]\r\nMU=1\r\nLanguage=ja\r\n[u009]\r\nA=1\r\nno equals sign\r\n",
       {"; note", "Language=ja", "[u009]"},
       2},
      {"the key twice", "[Default]\r\nMU=1\r\n MU=1 \r\n", {"MU=1"}},
      {"the key before the section", "MU=1\r\n[Default]\r\n", {"MU=1"}},
      {"the key as a comment", "[Default]\r\n;MU=1\r\n", {";MU=1"}},
      {"the section twice", "[Default]\r\nMU=1\r\n[DEFAULT]\r\nMU=1\r\n", {"[DEFAULT]", "MU=1"}},
      {"double-byte text whole", "[Default]\r\nMU=1\r\n" + meta + "=" + so + "\r\n", {meta + "=" + so}},
      {"a UTF-8 file", "\xEF\xBB\xBF[Default]\r\nMU=1\r\n\xE3\x83\xA1\xE3\x82\xBF=1\r\n", {meta + "=1"}},
      {"a UTF-16 file", Utf16Le(u"[Default]\r\nMU=1\r\nメタ=ソ\r\n"), {meta + "=" + so}},
      {"any line break", "a\r\n[Default]\r\nMU=1\r\nb\nc\rd\r\n", {"a", "b", "c"}, 1},
  };
  for (const BesidesCase& c : cases) {
    SCOPED_TRACE(c.what);
    Profile::OtherLines other =
        Profile::Parse(c.bytes, CodePage::Japanese()).LinesBesides("Default", "MU", 3);
    EXPECT_EQ(Escaped(other.named), Escaped(c.named));
    EXPECT_EQ(other.more, c.more);
  }
}

TEST(ProfileRead, EmptyInputHasNothing) {
  std::vector<Profile> profiles;
  profiles.push_back(Profile::Empty(CodePage::Japanese()));
  for (const char* bytes : {"", "\xEF\xBB\xBF", "\xFF\xFE", "; only a comment\r\n\r\n", "k=v\r\n"})
    profiles.push_back(Profile::Parse(bytes, CodePage::Japanese()));
  for (const Profile& p : profiles) {
    EXPECT_TRUE(p.SectionNames().empty());
    EXPECT_EQ(p.Value("", ""), std::nullopt);
    EXPECT_EQ(p.GetInt("Default", "MU", 0), 0);
  }
}

}  // namespace
}  // namespace q4t::testing
