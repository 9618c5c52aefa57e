/*
 * Checks the rules for taking the drive and directory out of a path and for building a new path
 * from parts, byte by byte in a given code page. Splitting and composing are tested apart with
 * tables, then together through MakeSiblingPath, which keeps the place of one path and swaps in
 * another name and extension. The hard inputs are double-byte characters whose second byte looks
 * like a separator, lead bytes left alone, embedded NULs and results at the length limit. The last
 * test covers the character scan that tells a real final separator from such a second byte. No
 * disk is touched: the paths are plain strings.
 */
#include "platform/path_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace q4t {
namespace {

// Shift-JIS double-byte sequences, most with a separator byte in second place.
const std::string kHyo = "\x95\x5c";  // U+8868, second byte is the backslash byte
const std::string kSo = "\x83\x5c";   // U+30BD, second byte is the backslash byte
const std::string kKa = "\x89\x2f";   // a lead byte, then the slash byte (malformed, yet one character)
// The contrast to the others: neither byte can be taken for a separator, so even a bytewise scan
// splits around it correctly.
const std::string kA = "\x82\xa0";    // U+3042, second byte above 0x7F

// Gives the tables a code page by number. EXPECT is used because ASSERT needs a function returning
// void; an id that fails is therefore reported, and code page 932 stands in so that the failed
// result is never dereferenced.
CodePage CodePageOf(unsigned id) {
  auto code_page = CodePage::Get(id);
  EXPECT_TRUE(code_page.ok());
  return code_page.ok() ? *code_page : CodePage::Japanese();
}

// The expected drive keeps its colon and the expected directory its leading and trailing
// separators, so drive, directory and a name can be joined again without loss. For a network path
// the drive is empty and server and share stay in the directory.
struct SplitCase {
  const char* what;
  unsigned code_page;
  std::string path, drive, dir;
};

TEST(SplitDriveDir, FollowsTheRuntimeRules) {
  // Strings with an embedded NUL are built with an explicit length; from a bare literal they would
  // end at the NUL and the bytes behind it would never reach the code under test.
  const SplitCase cases[] = {
      {"plain", 932, "C:\\Apps\\Tool\\Q4T.EXE", "C:", "\\Apps\\Tool\\"},
      {"root", 932, "C:\\Q4T.EXE", "C:", "\\"},
      {"unc", 932, "\\\\server\\share\\dir\\Q4T.EXE", "", "\\\\server\\share\\dir\\"},
      {"slashes", 932, "C:/Apps/Tool/x.ini", "C:", "/Apps/Tool/"},
      {"mixed separators", 932, "C:/Apps\\Tool/x.ini", "C:", "/Apps\\Tool/"},
      {"relative", 932, "data\\sub\\shared.kvt", "", "data\\sub\\"},
      {"no directory", 932, "shared.kvt", "", ""},
      {"drive, no directory", 932, "C:shared.kvt", "C:", ""},
      {"drive only", 932, "C:", "C:", ""},
      {"empty", 932, "", "", ""},
      {"colon not second", 932, "ab:\\x", "", "ab:\\"},
      {"dbcs 0x5C inside the directory", 932, "C:\\" + kHyo + "\\" + kSo + "\\x.ini",
       "C:", "\\" + kHyo + "\\" + kSo + "\\"},
      {"dbcs 0x2F inside the directory", 932, "C:\\" + kKa + "\\x.ini", "C:", "\\" + kKa + "\\"},
      {"dbcs 0x5C ends the path: it is the name", 932, "C:\\a\\" + kHyo, "C:", "\\a\\"},
      {"dbcs 0x5C right after the drive", 932, "C:" + kSo + "x", "C:", ""},
      {"dbcs with high second byte", 932, "C:\\" + kA + "\\" + kA + ".kvt", "C:", "\\" + kA + "\\"},
      {"lone lead byte at the end stays in the name", 932, "C:\\a\\\x95", "C:", "\\a\\"},
      {"a lead byte takes the final 0x5C", 932, "\\a\\\x95\\", "", "\\a\\"},
      {"the scan stops at a NUL", 932, std::string("C:\\a\\x\0\\b\\c", 12), "C:", "\\a\\"},
      // In code page 1252 the same bytes are two characters, and 0x5C separates.
      {"1252: 0x95 is no lead byte", 1252, "C:\\" + kHyo + "name", "C:", "\\\x95\\"},
      {"1252: 0x83 is no lead byte", 1252, kSo + "x", "", "\x83\\"},
      {"932: the same bytes are one character", 932, "C:\\" + kHyo + "name", "C:", "\\"},
  };
  // Splitting returns its parts directly and has no error to check: a path without drive or
  // directory just gives empty strings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DriveDir parts = SplitDriveDir(c.path, CodePageOf(c.code_page));
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.dir, c.dir);
  }
}

// The parts may come with or without their punctuation. "\Apps" gains a backslash and "ini" a dot,
// while "a/" and ".ini" are taken as they are; an empty directory or extension gains nothing.
struct ComposeCase {
  const char* what;
  unsigned code_page;
  std::string drive, dir, name, ext, expected;
};

TEST(ComposePath, JoinsThePartsAsTheRuntimeDoes) {
  const ComposeCase cases[] = {
      {"all parts", 932, "C:", "\\Apps\\Tool\\", "KumoTaba", "ini", "C:\\Apps\\Tool\\KumoTaba.ini"},
      {"extension with its dot", 932, "C:", "\\Apps\\", "u001", ".ini", "C:\\Apps\\u001.ini"},
      {"no extension", 932, "C:", "\\Apps\\", "u001", "", "C:\\Apps\\u001"},
      {"extension only a dot", 932, "", "", "u001", ".", "u001."},
      {"directory without separator", 932, "C:", "\\Apps", "u001", "ini", "C:\\Apps\\u001.ini"},
      {"directory ending in a slash", 932, "", "a/", "n", "ini", "a/n.ini"},
      {"root directory", 932, "C:", "\\", "n", "ini", "C:\\n.ini"},
      {"only the drive's first byte", 932, "Cxyz", "\\a\\", "n", "ini", "C:\\a\\n.ini"},
      {"no drive", 932, "", "\\\\srv\\share\\", "n", "kvt", "\\\\srv\\share\\n.kvt"},
      {"no directory", 932, "C:", "", "n", "kvt", "C:n.kvt"},
      {"name only", 932, "", "", "n", "", "n"},
      {"directory only", 932, "", "dir", "", "", "dir\\"},
      {"nothing", 932, "", "", "", "", ""},
      {"dbcs 0x5C ends the directory: a backslash is still added", 932, "C:", "\\" + kHyo, "n", "ini",
       "C:\\" + kHyo + "\\n.ini"},
      {"dbcs 0x2F ends the directory", 932, "", "\\" + kKa, "n", "ini", "\\" + kKa + "\\n.ini"},
      {"dbcs then a real separator", 932, "", kSo + "\\", "n", "ini", kSo + "\\n.ini"},
      {"1252: the same 0x5C separates", 1252, "C:", "\\" + kHyo, "n", "ini", "C:\\" + kHyo + "n.ini"},
      {"lone lead byte ends the directory", 932, "", "\\a\\\x95", "n", "", "\\a\\\x95\\n"},
      {"dbcs name and extension kept whole", 932, "", "\\", kHyo, kSo, "\\" + kHyo + "." + kSo},
      {"parts stop at a NUL", 932, std::string("C\0x", 3), std::string("\\a\0b", 4), "n", "ini",
       "C:\\a\\n.ini"},
  };
  // The ASSERT guards the dereference after it, and also ends the test at the first case that
  // fails to compose, leaving later cases unrun.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = ComposePath(c.drive, c.dir, c.name, c.ext, CodePageOf(c.code_page));
    ASSERT_TRUE(path.ok()) << path.error().Describe();
    EXPECT_EQ(*path, c.expected);
  }
}

// There is no code page here, unlike in the other tables: these cases all run under 932.
struct SiblingCase {
  const char* what;
  std::string path, name, ext, expected;
};

TEST(MakeSiblingPath, ReplacesNameAndExtensionBesideThePath) {
  // A double-byte character at the end of the old name must not be taken for a separator: for
  // "C:\a\" followed by 0x95 0x5C the whole character is the name to be replaced. Read bytewise,
  // it would become part of the directory.
  const SiblingCase cases[] = {
      {"executable", "C:\\Apps\\Tool\\Q4T.EXE", "KumoTaba", "ini", "C:\\Apps\\Tool\\KumoTaba.ini"},
      {"root, one backslash", "C:\\Q4T.EXE", "KumoTaba", "ini", "C:\\KumoTaba.ini"},
      {"network share", "\\\\server\\share\\dir\\Q4T.EXE", "KumoTaba", "ini",
       "\\\\server\\share\\dir\\KumoTaba.ini"},
      {"slashes stay", "C:/Apps/Tool/x.ini", "u001", "ini", "C:/Apps/Tool/u001.ini"},
      {"no directory", "shared.kvt", "u001", "kvt", "u001.kvt"},
      {"drive-relative", "C:shared.kvt", "u001", "kvt", "C:u001.kvt"},
      {"empty path", "", "u001", "kvt", "u001.kvt"},
      {"dotted extension", "C:\\a\\x.ini", "u001", ".ini", "C:\\a\\u001.ini"},
      {"relative", "..\\data\\shared.kvt", "u001", "kvt", "..\\data\\u001.kvt"},
      {"dbcs 0x5C in the directory", "C:\\" + kHyo + "\\" + kSo + "\\Q4T.EXE", "KumoTaba", "ini",
       "C:\\" + kHyo + "\\" + kSo + "\\KumoTaba.ini"},
      {"dbcs user id", "D:\\Data\\shared.kvt", kHyo + kA, "kvt", "D:\\Data\\" + kHyo + kA + ".kvt"},
      {"lone lead byte in the old name", "C:\\a\\\x95", "u001", "kvt", "C:\\a\\u001.kvt"},
      {"no extension", "C:\\a\\x.ini", "u001", "", "C:\\a\\u001"},
      {"dbcs 0x5C ending the old name", "C:\\a\\" + kHyo, "u001", "kvt", "C:\\a\\u001.kvt"},
      {"what follows a NUL", std::string("C:\\a\\x.ini\0D:\\b\\", 16), std::string("u001\0x", 6),
       std::string("kvt\0\\", 5), "C:\\a\\u001.kvt"},
  };
  const CodePage code_page = CodePage::Japanese();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = MakeSiblingPath(c.path, c.name, c.ext, code_page);
    ASSERT_TRUE(path.ok()) << path.error().Describe();
    EXPECT_EQ(*path, c.expected);
  }
}

TEST(PathLimits, LongDirectoryIsKeptWholeAndAPathThatDoesNotFitIsAnError) {
  const CodePage code_page = CodePage::Japanese();
  // 300 bytes of directory with a double-byte character across byte 255, where the runtime cuts.
  std::string dir = "\\" + std::string(253, 'd') + kHyo + std::string(43, 'e') + "\\";
  // 1 + 253 + 2 + 43 + 1 = 300. The double-byte character sits at offsets 254 and 255, so changing
  // either filler length would move it off the boundary this test needs.
  ASSERT_EQ(dir.size(), 300u);
  const std::string path = "C:" + dir + "shared.kvt";

  EXPECT_EQ(SplitDriveDir(path, code_page).dir, dir);
  // The result takes 2 + 300 + 8 = 310 bytes, 311 with its NUL: well within 4096 here, too long
  // for the 260 below.
  auto roomy = MakeSiblingPath(path, "u001", "kvt", code_page, 4096);
  ASSERT_TRUE(roomy.ok());
  EXPECT_EQ(*roomy, "C:" + dir + "u001.kvt");

  auto tight = MakeSiblingPath(path, "u001", "kvt", code_page, 260);
  ASSERT_FALSE(tight.ok());
  EXPECT_EQ(tight.error().kind, Error::Kind::TooLong);
  // The error carries the full path that did not fit, not the input path and not a shortened one.
  EXPECT_EQ(tight.error().path, "C:" + dir + "u001.kvt");
}

// No limit is passed in the first two calls, so the default applies, which the reported limit
// shows to be kMaxPath.
TEST(PathLimits, TheTerminatorCountsAgainstTheLimit) {
  const CodePage code_page = CodePage::Japanese();
  const std::string name(kMaxPath - 1 - 4, 'n');  // name + ".ini" + NUL == kMaxPath
  auto fits = ComposePath("", "", name, "ini", code_page);
  ASSERT_TRUE(fits.ok());
  EXPECT_EQ(fits->size() + 1, kMaxPath);

  auto over = ComposePath("", "", name + "n", "ini", code_page);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().kind, Error::Kind::TooLong);
  // The figures, for the front end to word: one byte more than fits.
  EXPECT_EQ(over.error().cause, Error::Cause::PathBytes);
  // The needed size includes the NUL, as the limit does, so the two figures can be compared
  // directly.
  EXPECT_EQ(over.error().needed, kMaxPath + 1);
  EXPECT_EQ(over.error().limit, kMaxPath);

  // The separator and dot the rules add count too.
  auto added = ComposePath("C:", "\\a", std::string(10, 'n'), "x", code_page, 17);
  // "C:" 2, "\a" 2, added backslash 1, name 10, added dot 1, "x" 1: 17 bytes, and 18 with the NUL.
  // A limit of 17 must therefore fail and 18 must pass; leaving out any of the three added bytes
  // would let 17 through.
  ASSERT_FALSE(added.ok());
  EXPECT_TRUE(ComposePath("C:", "\\a", std::string(10, 'n'), "x", code_page, 18).ok());
}

// Where the last character starts and whether it is a lead byte left alone: a byte that may be
// either a lead byte or a second byte is told apart only by reading from the front.
TEST(CodePageLastCharacter, ALeadByteAtTheEndIsLoneOnlyWhenItBeginsACharacter) {
  const CodePage code_page = CodePage::Japanese();
  // Both answers are needed, since the start alone does not settle it: "abc" and "ab" plus a lead
  // byte both have their last character at 2, but only the second ends in a lone lead byte.
  struct Case {
    const char* what;
    std::string text;
    std::size_t last_start;
    bool lone_lead;
  };
  // Being valid in both places, this byte makes the answer depend on how many stand in a row: two
  // pair up from offset 0, while a third starts a character of its own at offset 2. Looking only
  // at the final byte, or the final two, could not tell these apart.
  const std::string lead = "\x81";  // a lead byte that is also a valid second byte
  const Case cases[] = {
      {"empty", "", std::string::npos, false},
      {"plain", "abc", 2, false},
      {"a lead byte alone", lead, 0, true},
      {"a lead byte after plain text", "ab" + lead, 2, true},
      {"two lead bytes make one character", lead + lead, 0, false},
      {"three lead bytes: the third is alone", lead + lead + lead, 2, true},
      {"a character whose second byte is plain", "x" + kHyo, 1, false},
      {"a character whose second byte is above 0x7F", kA, 0, false},
      {"a lead byte before a NUL is a character of its own", lead + std::string(1, '\0'), 1, false},
      {"a lead byte, a NUL, a lead byte", lead + std::string(1, '\0') + lead, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty text has no last character, so npos is expected rather than 0, which would be a real
    // position.
    EXPECT_EQ(code_page.LastCharStart(c.text), c.last_start);
    EXPECT_EQ(code_page.EndsInLoneLead(c.text), c.lone_lead);
  }
  // UTF-8 has no lead bytes: nothing ends in one.
  EXPECT_FALSE(CodePage::Utf8().EndsInLoneLead(lead));
}

}  // namespace
}  // namespace q4t
