// Our path rules held against the C runtime's _splitpath and _makepath, with the
// runtime's multibyte code page set to the code page under test.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/path_rules.h"

// Last: <mbctype.h> defines macros (_M1, _M2) that clash with names in the C++ library headers.
#include <mbctype.h>
#include <mbstring.h>
#include <stdlib.h>

namespace q4t {
namespace {

const std::string kHyo = "\x95\x5c";  // CP932 U+8868, second byte is the backslash byte
const std::string kSo = "\x83\x5c";   // CP932 U+30BD, second byte is the backslash byte
// A lead byte before the slash byte: no character of code page 932, yet the runtime's split
// still takes the two bytes together. (_makepath is not compared on it: the runtime classifies
// the slash as an illegal byte there, not as the second half of a character.)
const std::string kKa = "\x89\x2f";
const std::string kA = "\x82\xa0";    // CP932 U+3042
const std::string kGbk = "\xa0\x5c";  // a lead byte in CP936 only, then the backslash byte

std::string LongDir(std::size_t size) { return "\\" + std::string(size - 2, 'd') + "\\"; }

// Every path the rules may meet, without those where we differ from the runtime on purpose
// (directories over 255 bytes; a lone lead byte at the very end, where the runtime reads on
// past the terminator).
std::vector<std::string> Paths() {
  return {
      "C:\\Apps\\Tool\\Q4T.EXE",
      "C:\\Q4T.EXE",
      "\\\\server\\share\\dir\\Q4T.EXE",
      "//server/share/dir/Q4T.EXE",
      "C:/Apps/Tool/x.ini",
      "C:/Apps\\Tool/x.ini",
      "shared.kvt",
      "C:shared.kvt",
      "C:",
      "C:\\",
      "",
      "..\\data\\shared.kvt",
      "data\\",
      "ab:\\x",
      "\\" + kHyo + "\\x.ini",
      "C:\\" + kHyo + "\\" + kSo + "\\Q4T.EXE",
      "C:\\" + kKa + "\\" + kKa,
      "C:\\a\\" + kHyo,
      "C:\\a\\" + kSo + "\\",
      "C:" + kSo + "x",
      "C:\\" + kHyo + "name",
      "C:\\" + kA + "\\" + kA + ".kvt",
      "C:\\" + kGbk + "\\x",
      "D:\\Data\\" + kHyo + kA + ".kvt",
      "C:" + LongDir(255) + "Q4T.EXE",
      "C:" + LongDir(253) + kHyo + "Q4T.EXE",
  };
}

std::vector<std::pair<std::string, std::string>> NamesAndExtensions() {
  return {{"KumoTaba", "ini"}, {"u001", ".ini"}, {"u001", ""}, {"", "kvt"}, {kHyo, kSo}, {"x", "."}};
}

DriveDir RuntimeSplit(const std::string& path) {
  char drive[1024] = "?";
  char dir[1024] = "?";
  _splitpath(path.c_str(), drive, dir, nullptr, nullptr);
  return {drive, dir};
}

// Under Wine, _makepath decides on the backslash by the directory's last byte alone, even when
// the runtime itself classifies that byte as the second half of a double-byte character; such
// a character is never a separator, so the reference appends the backslash first.
std::string RuntimeMakepath(const std::string& drive, std::string dir, const std::string& name,
                            const std::string& ext) {
  if (!dir.empty() &&
      _mbsbtype(reinterpret_cast<const unsigned char*>(dir.c_str()), dir.size() - 1) == _MBC_TRAIL)
    dir += '\\';
  char out[2048] = "?";
  _makepath(out, drive.c_str(), dir.c_str(), name.c_str(), ext.c_str());
  return out;
}

class PathRulesAgainstRuntime : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    ASSERT_EQ(_setmbcp(static_cast<int>(GetParam())), 0);
    auto code_page = CodePage::Get(GetParam());
    ASSERT_TRUE(code_page.ok());
    code_page_ = *code_page;
  }
  CodePage code_page_ = CodePage::Japanese();
};

TEST_P(PathRulesAgainstRuntime, SplitMatchesSplitpath) {
  for (const auto& path : Paths()) {
    SCOPED_TRACE(::testing::PrintToString(path));
    const DriveDir runtime = RuntimeSplit(path);
    const DriveDir ours = SplitDriveDir(path, code_page_);
    EXPECT_EQ(ours.drive, runtime.drive);
    EXPECT_EQ(ours.dir, runtime.dir);
  }
}

TEST_P(PathRulesAgainstRuntime, SiblingMatchesSplitpathThenMakepath) {
  for (const auto& path : Paths()) {
    for (const auto& [name, ext] : NamesAndExtensions()) {
      SCOPED_TRACE(::testing::PrintToString(path) + " " + name + " " + ext);
      const DriveDir runtime = RuntimeSplit(path);
      auto ours = MakeSiblingPath(path, name, ext, code_page_, 4096);
      ASSERT_TRUE(ours.ok());
      EXPECT_EQ(*ours, RuntimeMakepath(runtime.drive, runtime.dir, name, ext));
    }
  }
}

TEST_P(PathRulesAgainstRuntime, ComposeMatchesMakepath) {
  struct Parts {
    std::string drive, dir, name, ext;
  };
  const Parts cases[] = {
      {"C:", "\\Apps\\", "n", "ini"},
      {"Cxyz", "\\a", "n", ".ini"},
      {"", "a/", "n", ""},
      {"C", "", "", "x"},
      {"", "", "", ""},
      {"", "dir", "", ""},
      {"", "\\" + kHyo, "n", "ini"},
      {"", kSo, "n", "ini"},
      {"C:", kSo + "\\", kA, kHyo},
      {"", "\\a\\\x95", "n", "kvt"},
      {"", "\\" + kGbk, "n", "ini"},
      {"", "\\" + kA, "n", "ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.drive + "|" + c.dir + "|" + c.name + "|" + c.ext));
    auto ours = ComposePath(c.drive, c.dir, c.name, c.ext, code_page_, 4096);
    ASSERT_TRUE(ours.ok());
    EXPECT_EQ(*ours, RuntimeMakepath(c.drive, c.dir, c.name, c.ext));
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, PathRulesAgainstRuntime, ::testing::Values(932u, 936u, 1252u));

// Beyond 255 bytes of directory the runtime loses part of it; we keep it whole and let the
// path limit decide, so a path that does not fit is an error instead of a path elsewhere.
TEST(PathRulesBeyondRuntime, LongDirectoryIsNotCut) {
  ASSERT_EQ(_setmbcp(932), 0);
  const CodePage code_page = CodePage::Japanese();
  const std::string dirs[] = {LongDir(256), LongDir(300), "\\" + std::string(253, 'd') + kHyo + "x\\"};
  for (const auto& dir : dirs) {
    SCOPED_TRACE(dir.size());
    const std::string path = "C:" + dir + "Q4T.EXE";
    EXPECT_LT(RuntimeSplit(path).dir.size(), dir.size());
    EXPECT_EQ(SplitDriveDir(path, code_page).dir, dir);

    auto sibling = MakeSiblingPath(path, "KumoTaba", "ini", code_page);
    ASSERT_FALSE(sibling.ok());
    EXPECT_EQ(sibling.error().kind, Error::Kind::TooLong);
    EXPECT_EQ(sibling.error().path, "C:" + dir + "KumoTaba.ini");
  }
}

}  // namespace
}  // namespace q4t
