// Writing: the bytes WritePrivateProfileStringA leaves on Windows. A new section is appended
// as "[section]\r\nkey=value\r\n", a new key goes right after the last non-blank line of its
// section, an existing key's line becomes "key=value", and every other byte stays.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/profile_test_support.h"

namespace q4t::testing {
namespace {

using Sets = std::vector<std::array<std::string, 3>>;

// Runs one table row: parses the original bytes as Japanese text, applies the {section, key,
// value} triples in order to that one profile and returns its serialized bytes. An empty original
// goes through Parse too, so the "new file" case does not depend on Profile::Empty.
std::string Written(std::string original, const Sets& sets) {
  Profile p = Profile::Parse(std::move(original), CodePage::Japanese());
  for (const auto& s : sets) p.Set(s[0], s[1], s[2]);
  return p.Serialize();
}

// One row of the layout table. The sets share a profile, so a later set meets the layout the
// earlier ones left; `what` is printed when the row fails.
struct LayoutCase {
  const char* what;
  std::string original;
  Sets sets;
  std::string expected;
};

TEST(ProfileWrite, LeavesTheWindowsByteLayout) {
  // Position alone decides which section a line belongs to: "; about b" stands before [b], so it
  // is still part of [a], and a key added to [a] lands below that comment. [b] has a line with odd
  // spacing and [c] has no keys, for the replace and the empty-section rows.
  const std::string layout =
      "; settings\r\n[a]\r\nx = 1\r\n\r\n; about b\r\n[b]\r\n  y=2  \r\n\r\n[c]\r\n\r\n";
  // In the first row k3 still goes into [s], although [t] was appended before it, and the final
  // S/K set rewrites the first line as "k=V", in the spelling already stored. In "several keys in
  // the order written" the last set changes k1 where it stands, so k1=one stays ahead of k3=3.
  // Strings holding a NUL are built with an explicit length, since a plain literal would be cut
  // there: 11 is 5 bytes of header line, 3 of "ab\x83", the NUL, '=' and '1'.
  const std::vector<LayoutCase> cases = {
      {"new file",
       "",
       {{"s", "k", "v"}, {"s", "k2", "v2"}, {"t", "a", "b"}, {"s", "k3", "v3"}, {"S", "K", "V"}},
       "[s]\r\nk=V\r\nk2=v2\r\nk3=v3\r\n[t]\r\na=b\r\n"},
      {"key after the last non-blank line, blank lines kept",
       layout,
       {{"a", "z", "3"}},
       "; settings\r\n[a]\r\nx = 1\r\n\r\n; about b\r\nz=3\r\n[b]\r\n  y=2  \r\n\r\n[c]\r\n\r\n"},
      {"the whole line of a key replaced, spacing and all",
       layout,
       {{"B", "Y", "4"}},
       "; settings\r\n[a]\r\nx = 1\r\n\r\n; about b\r\n[b]\r\ny=4\r\n\r\n[c]\r\n\r\n"},
      {"key of an empty section right after its header",
       layout,
       {{"c", "w", "5"}},
       "; settings\r\n[a]\r\nx = 1\r\n\r\n; about b\r\n[b]\r\n  y=2  \r\n\r\n[c]\r\nw=5\r\n\r\n"},
      {"new section at the end", layout, {{"d", "v", "6"}}, layout + "[d]\r\nv=6\r\n"},
      {"several keys in the order written",
       "[a]\r\nx=1\r\n\r\n[b]\r\n",
       {{"a", "k1", "1"}, {"b", "k2", "2"}, {"a", "k3", "3"}, {"a", "k1", "one"}},
       "[a]\r\nx=1\r\nk1=one\r\nk3=3\r\n\r\n[b]\r\nk2=2\r\n"},
      {"last line without line break gets one before a new key",
       "[a]\r\nx=1\r\n[b]\r\ny=2",
       {{"b", "z", "3"}},
       "[a]\r\nx=1\r\n[b]\r\ny=2\r\nz=3\r\n"},
      {"... and before a new section",
       "[a]\r\nx=1\r\n[b]\r\ny=2",
       {{"c", "q", "4"}},
       "[a]\r\nx=1\r\n[b]\r\ny=2\r\n[c]\r\nq=4\r\n"},
      {"... but not twice",
       "[a]\r\nx=1\r\n[b]\r\ny=2",
       {{"b", "z", "3"}, {"c", "q", "4"}},
       "[a]\r\nx=1\r\n[b]\r\ny=2\r\nz=3\r\n[c]\r\nq=4\r\n"},
      {"a replaced last line keeps having no line break",
       "[a]\r\nx=1\r\n[b]\r\ny=2",
       {{"b", "y", "5"}},
       "[a]\r\nx=1\r\n[b]\r\ny=5"},
      {"lone LF and CR lines kept as they are",
       "[a]\nx=1\n[b]\ry=2\r",
       {{"a", "z", "3"}, {"b", "x", "4"}},
       "[a]\nx=1\nz=3\r\n[b]\ry=2\rx=4\r\n"},
      {"the key keeps the file's spelling",
       "[Sec]\r\nKey=1\r\n",
       {{"SEC", "KEY", "2"}},
       "[Sec]\r\nKey=2\r\n"},
      {"the first of duplicate sections and keys is written",
       "[a]\r\nk=1\r\nK=2\r\n[A]\r\nk=3\r\n",
       {{"A", "k", "x"}, {"a", "new", "y"}},
       "[a]\r\nk=x\r\nK=2\r\nnew=y\r\n[A]\r\nk=3\r\n"},
      {"a line without '=' is its key's line, spelt as the file has it; a later one stays",
       "[a]\r\n  No Key \t\r\nno key=1\r\nx=1\r\n",
       {{"a", "NO KEY", "2"}},
       "[a]\r\nNo Key=2\r\nno key=1\r\nx=1\r\n"},
      {"... and one that ends in a lone lead byte keeps it apart from the '='",
       "[a]\r\nab\x83",
       {{"a", "ab\x83", "1"}},
       std::string("[a]\r\nab\x83\0=1", 11)},
      {"lines before the first section are no section",
       "early=1\r\n",
       {{"", "early", "2"}},
       "early=1\r\n[]\r\nearly=2\r\n"},
      {"values are written as given",
       "[a]\r\n",
       {{"a", "k", "  \"spaced\" ; x"}},
       "[a]\r\nk=  \"spaced\" ; x\r\n"},
      {"names lose the white space around them",
       "[a]\r\nk=1\r\n",
       {{" a\t", "\tk ", "2"}, {" b ", "\vn\f", "3"}},
       "[a]\r\nk=2\r\n[b]\r\nn=3\r\n"},
      {"a NUL ends what the caller gives",
       "",
       {{std::string("s\0x", 3), std::string("k\0y", 3), std::string("v\0z", 3)}},
       "[s]\r\nk=v\r\n"},
      {"trail bytes that look like letters name other sections",
       "",
       {{kDi, "k", "1"}, {kA, "k", "2"}, {kDi, "K", "3"}, {kEsa, "k", "4"}, {kIn, "k", "5"}},
       "[" + kDi + "]\r\nk=3\r\n[" + kA + "]\r\nk=2\r\n[" + kEsa + "]\r\nk=4\r\n[" + kIn + "]\r\nk=5\r\n"},
      {"Japanese names with '\\', '[' and ']' trail bytes",
       FixtureBytes("canonical_japanese.ini"),
       {{kZero, kSoft, kZo}, {kSoft, kHyouji, "9"}, {kZo + "x", kZe, "1"}},
       "[" + kSoft + "]\r\n" + kHyouji + "=9\r\n[" + kZero + "]\r\n" + kZe + "=2\r\n" + kSoft + "=" + kZo +
           "\r\n[" + kZo + "]\r\nk=3\r\n[" + kZo + "x]\r\n" + kZe + "=1\r\n"},
  };
  // EXPECT lets the remaining rows run after a failure. Both sides pass through Escaped, so that
  // line ends and NULs can be told apart in the message.
  for (const LayoutCase& c : cases)
    EXPECT_EQ(Escaped(Written(c.original, c.sets)), Escaped(c.expected)) << c.what;
}

// Names and values are given to Set in the Japanese code page whatever the file's encoding is; the
// expected bytes show them converted to the encoding the byte order mark announces.
TEST(ProfileWrite, KeepsTheEncodingOfByteOrderMarkedFiles) {
  // The second character's trail byte is 0x5B, the same value as '[', so a bytewise scan of the
  // name would take it for a section bracket.
  const std::string key = "\x83\x4c\x81\x5b";  // キー
  EXPECT_EQ(Escaped(Written(FixtureBytes("bom_utf16le.ini"), {{kHyouji, key, kSoft}, {"User", "new", "1"}})),
            Escaped(Utf16Le(u"[表示]\r\nキー=ソフト\r\nk=\"引用\"\r\n[User]\r\nMU=1\r\nnew=1\r\n")));
  // The mark EF BB BF stays in front, the existing lines keep their bytes, and the section
  // appended for kZo arrives as UTF-8 (E3 82 BE), not as its double-byte form.
  EXPECT_EQ(Escaped(Written(FixtureBytes("bom_utf8.ini"), {{kZo, "k", kHyouji}})),
            Escaped(std::string(
                "\xEF\xBB\xBF[\xE8\xA1\xA8\xE7\xA4\xBA]\r\n\xE3\x82\xAD\xE3\x83\xBC=\xE5\x80\xA4\r\n"
                "k=\"\xE5\xBC\x95\xE7\x94\xA8\"\r\n[User]\r\nMU=1\r\n[\xE3\x82\xBE]\r\nk="
                "\xE8\xA1\xA8\xE7\xA4\xBA\r\n")));
  // For big-endian the bytes are judged by their mark and by reading them back. The default 9
  // differs from the written 0, so a lost key cannot pass for the right answer.
  std::string be = Written(FixtureBytes("bom_utf16be.ini"), {{"User", "MU", "0"}});
  EXPECT_EQ(be.substr(0, 2), "\xFE\xFF");
  EXPECT_EQ(Profile::Parse(be, CodePage::Japanese()).GetInt("User", "MU", 9), 0);
}

// No Set happens between Parse and Serialize, so this pins down that parsing keeps what has no
// meaning to a lookup: comments, blank lines, odd line ends, invalid double bytes and byte order
// marks.
TEST(ProfileWrite, UnchangedFilesComeBackByteForByte) {
  for (const char* name :
       {"comments.ini", "whitespace.ini", "quotes.ini", "case_and_duplicates.ini", "lines_without_equals.ini",
        "keys_before_first_section.ini", "empty_section_name.ini", "line_ends.ini", "section_headers.ini",
        "nul_bytes.ini", "integers.ini", "dbcs_trail_bytes.ini", "dbcs_invalid.ini",
        "no_final_line_break.ini", "write_layout.ini", "bom_utf8.ini", "bom_utf16le.ini",
        "bom_utf16be.ini"}) {
    std::string bytes = FixtureBytes(name);
    EXPECT_EQ(Escaped(Profile::Parse(bytes, CodePage::Japanese()).Serialize()), Escaped(bytes)) << name;
  }
}

// After writes, the profile in memory answers what its serialized bytes answer when read again.
TEST(ProfileWrite, AnswersAfterWritesMatchTheWrittenFile) {
  // The sets mix replaced keys, new keys and new sections. Quoted values are included because
  // reading drops the quotes while the file keeps them, so memory and file could disagree there.
  // "A"/"Z" writes again to the z added two sets earlier, and "0x20" gives GetInt something other
  // than plain decimal.
  const std::vector<std::pair<const char*, Sets>> cases = {
      {"write_layout.ini",
       {{"a", "z", "\"quoted\""}, {"b", "y", "4"}, {"new", "k", "v"}, {"A", "Z", "again"}}},
      {"dbcs_trail_bytes.ini", {{kDi, "k", "x"}, {kA, "new", "1"}, {"mixed" + kDi, "key" + kDi, "2"}}},
      {"case_and_duplicates.ini", {{"USER", "NAME", "n"}, {"other", "k2", "0x20"}}},
      {"bom_utf16le.ini", {{kHyouji, "k", "'q'"}, {"user", "MU", "0"}}},
      {"no_final_line_break.ini", {{"b", "z", "3"}, {"c", "q", "4"}}},
  };
  for (const auto& [fixture, sets] : cases) {
    Profile edited = LoadFixture(fixture);
    for (const auto& s : sets) edited.Set(s[0], s[1], s[2]);
    Profile reread = Profile::Parse(edited.Serialize(), CodePage::Japanese());
    // The name lists must agree before values are compared, because the loops below walk the
    // edited profile's lists: a section found only in `reread` would otherwise go unnoticed.
    ASSERT_EQ(Escaped(reread.SectionNames()), Escaped(edited.SectionNames())) << fixture;
    for (const std::string& section : edited.SectionNames()) {
      ASSERT_EQ(Escaped(reread.KeyNames(section)), Escaped(edited.KeyNames(section))) << fixture;
      for (const std::string& key : edited.KeyNames(section)) {
        EXPECT_EQ(Escaped(reread.Value(section, key)), Escaped(edited.Value(section, key)))
            << fixture << " [" << Escaped(section) << "] " << Escaped(key);
        // Both sides get the same default, so this compares how the two profiles read the number
        // and does not say what the number should be.
        EXPECT_EQ(reread.GetInt(section, key, 7), edited.GetInt(section, key, 7));
      }
    }
  }
}

// Removing a key, as WritePrivateProfileStringA(section, key, NULL): its line goes with its
// line break, every other byte stays, and no duplicate of it is answered afterwards.
TEST(ProfileWrite, RemovedKeysLoseTheirLinesOnly) {
  // One step of a case. In the table below, {} in the third place makes the optional empty and so
  // means removal; it is not an empty value.
  struct Edit {
    std::string section, key;
    std::optional<std::string> value;  // nullopt: remove
  };
  struct Case {
    const char* what;
    std::string original;
    std::vector<Edit> edits;
    std::string expected;
  };
  // Both sections have an x, so removing the one in [a] also shows that the search stops at the
  // section's end.
  const std::string layout = "; top\r\n[a]\r\n;note\r\nx = 1\r\ny=2\r\n\r\n[b]\r\nx=3\r\n";
  // Removing the unterminated "y=2" leaves the file ending in the line break of "x=1", so a z
  // written next needs no extra break; adding one would leave a blank line. In "a key written
  // since", [b] loses its one key but its header stays.
  const std::vector<Case> cases = {
      {"the line and its break",
       layout,
       {{"A", "X", {}}},
       "; top\r\n[a]\r\n;note\r\ny=2\r\n\r\n[b]\r\nx=3\r\n"},
      {"a missing key or section changes nothing", layout, {{"a", "z", {}}, {"c", "x", {}}}, layout},
      {"every duplicate in the section", "[a]\r\nk=1\r\nj=2\r\nK=3\r\n", {{"a", "k", {}}}, "[a]\r\nj=2\r\n"},
      {"the last line without a line break", "[a]\r\nx=1\r\ny=2", {{"a", "y", {}}}, "[a]\r\nx=1\r\n"},
      {"... and a key written after it gets no blank line",
       "[a]\r\nx=1\r\ny=2",
       {{"a", "y", {}}, {"a", "z", "3"}},
       "[a]\r\nx=1\r\nz=3\r\n"},
      {"a replaced key",
       layout,
       {{"a", "y", "9"}, {"a", "y", {}}},
       "; top\r\n[a]\r\n;note\r\nx = 1\r\n\r\n[b]\r\nx=3\r\n"},
      {"a key written since",
       "[a]\r\nx=1\r\n",
       {{"a", "n", "1"}, {"b", "m", "2"}, {"a", "n", {}}, {"b", "m", {}}},
       "[a]\r\nx=1\r\n[b]\r\n"},
      {"written again, it goes after the section's last line",
       layout,
       {{"a", "x", {}}, {"a", "x", "5"}},
       "; top\r\n[a]\r\n;note\r\ny=2\r\nx=5\r\n\r\n[b]\r\nx=3\r\n"},
      {"the only line of the file", "[a]", {{"a", "b", {}}}, "[a]"},
  };
  for (const Case& c : cases) {
    Profile p = Profile::Parse(c.original, CodePage::Japanese());
    for (const Edit& e : c.edits) {
      if (e.value) {
        p.Set(e.section, e.key, *e.value);
      } else {
        p.RemoveKey(e.section, e.key);
        // Asked straight after the removal, because a later edit may write the same key again, as
        // the row that sets x to 5 does. With k=1 and K=3 in one section, it fails if the second
        // line takes over once the first is gone.
        EXPECT_EQ(p.Value(e.section, e.key), std::nullopt) << c.what;
      }
    }
    std::string written = p.Serialize();
    EXPECT_EQ(Escaped(written), Escaped(c.expected)) << c.what;
    // What the profile answers in memory is what its bytes answer when read again.
    Profile reread = Profile::Parse(written, CodePage::Japanese());
    // Some cases have no [b]; there both profiles must give the same answer for a missing section.
    for (const char* section : {"a", "b"}) {
      EXPECT_EQ(reread.Entries(section), p.Entries(section)) << c.what << " [" << section << "]";
      EXPECT_EQ(reread.KeyNames(section), p.KeyNames(section)) << c.what;
    }
  }
}

// Lookups made without a Serialize in between, with section and key names in a different case from
// the one they were written in.
TEST(ProfileWrite, NewKeysAreListedAndAnsweredAtOnce) {
  Profile p = LoadFixture("comments.ini");
  p.Set("comments", "added", "'x'");
  // Matches the existing "key", so the list below keeps that spelling and its first place, while
  // "added" is listed last.
  p.Set("Comments", "KEY", "changed");
  p.Set("fresh", "a", "1");
  EXPECT_EQ(p.KeyNames("COMMENTS"), (std::vector<std::string>{"key", "#hash", "last", "added"}));
  // The value was set as 'x' with its quotes and is answered without them, as it would be after
  // reading the file.
  EXPECT_EQ(p.Value("comments", "ADDED"), "x");
  EXPECT_EQ(p.Value("comments", "key"), "changed");
  EXPECT_EQ(p.SectionNames(), (std::vector<std::string>{"comments", "fresh"}));
  EXPECT_EQ(p.GetInt("FRESH", "A", 0), 1);
}

}  // namespace
}  // namespace q4t::testing
