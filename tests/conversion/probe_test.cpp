/*
 * Checks how a folder's settings file is classified before any conversion, and how its path is
 * derived from the executable's. A table of file contents runs through one probe, comparing state,
 * user list and path. The remaining tests cover a directory in the file's place, path building,
 * and a path too long to use.
 */
#include <filesystem>

#include "platform/path_rules.h"
#include "tests/support/run_fixture.h"

namespace q4t::testing {
namespace {

using ProbeTest = RunFixture;

struct ProbeCase {
  const char* name;
  // An empty string differs from nullptr: it writes a zero-byte file, which probes as NoUsers
  // rather than NoSettingsFile.
  const char* content;  // nullptr: no settings file
  SettingsState state;
  std::vector<std::string> users;
};

TEST_F(ProbeTest, StatesInTheirOrder) {
  const ProbeCase cases[] = {
      {"missing", nullptr, SettingsState::NoSettingsFile, {}},
      {"marker wins over users",
       "[u001]\r\nA=1\r\n[Default]\r\nMU=1\r\n",
       SettingsState::AlreadyMultiUser,
       {}},
      {"marker not a number",
       "[Default]\r\nMU=x\r\n[u001]\r\nA=1\r\n",
       SettingsState::Ready,
       {"Default", "u001"}},
      {"marker 0 lists Default",
       "[Default]\r\nMU=0\r\n[u001]\r\nA=1\r\n[u002]\r\nA=2\r\n",
       SettingsState::Ready,
       {"Default", "u001", "u002"}},
      {"file order, not sorted",
       "[zz]\r\nA=1\r\n[\x8e\x52\x93\x63]\r\nA=1\r\n[aa]\r\nA=1\r\n",
       SettingsState::Ready,
       {"zz", "\x8e\x52\x93\x63", "aa"}},
      {"empty file", "", SettingsState::NoUsers, {}},
      {"comments only", ";[u001]\r\n; nothing\r\n", SettingsState::NoUsers, {}},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's file, so a nullptr case finds none wherever it stands in the
    // table; removing an absent file is no error.
    std::filesystem::remove(dir.Path("KumoTaba.ini"));
    if (c.content) dir.Write("KumoTaba.ini", c.content);
    ProbeResult r = Probe();
    EXPECT_EQ(r.state, c.state);
    // Vector equality is order-sensitive, so a probe that sorted zz before aa into aa, zz would
    // fail here.
    EXPECT_EQ(r.users, c.users);
    EXPECT_EQ(r.settings_path, SettingsPath());
  }
}

TEST_F(ProbeTest, AFolderNamedLikeTheSettingsFileIsNoSettingsFile) {
  // Existence of the name alone must not count as a settings file.
  std::filesystem::create_directory(dir.root() / "KumoTaba.ini");
  EXPECT_EQ(Probe().state, SettingsState::NoSettingsFile);
}

TEST_F(ProbeTest, SettingsPathBesideTheExecutable) {
  EXPECT_EQ(*SettingsPathBeside("C:\\Apps\\Tool\\Q4T.EXE", code_page), "C:\\Apps\\Tool\\KumoTaba.ini");
  EXPECT_EQ(*SettingsPathBeside("C:\\Q4T.EXE", code_page), "C:\\KumoTaba.ini");
  EXPECT_EQ(*SettingsPathBeside("\\\\server\\share\\dir\\Q4T.EXE", code_page),
            "\\\\server\\share\\dir\\KumoTaba.ini");
  // 0x95 0x5C is one character; its second byte is not a separator.
  EXPECT_EQ(*SettingsPathBeside("C:\\\x95\x5C\\Q4T.EXE", code_page), "C:\\\x95\x5C\\KumoTaba.ini");
}

TEST_F(ProbeTest, ASettingsPathThatDoesNotFitIsReportedNotCut) {
  auto fs = RealFs();
  // The folder name alone fills kMaxPath; with the 3 characters before it and 8 after, the input
  // is already kMaxPath + 11 long.
  std::string deep = "C:\\" + std::string(kMaxPath, 'd') + "\\Q4T.EXE";
  ProbeResult r = ProbeSettingsBeside(*fs, deep, code_page);
  EXPECT_EQ(r.state, SettingsState::PathTooLong);
}

}  // namespace
}  // namespace q4t::testing
