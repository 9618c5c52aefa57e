// What only the POSIX file system does: follow Windows drives and shares to local folders,
// keep the spelling already on disk, remember folder listings, and sync in one go.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/posix/fd_io.h"

#include "tests/support/files_fixture.h"

namespace q4t::testing {
namespace {

using Files = std::map<std::string, std::string>;

class PrefixMapTest : public FilesTest {
 protected:
  PrefixMapTest() {
    const std::string root = folder_.root().string();
    Reopen({932,
            {{"D:", root + "/d"},
             {"\\\\server\\share", root + "/share"},
             {"\\\\server\\" + kHyo, root + "/hyo"}}});
  }
};

TEST_F(PrefixMapTest, DrivesAndSharesLeadToTheirFolders) {
  Put("d/Data/keep", "");
  Put("share/keep", "");
  Put("hyo/keep", "");
  const struct {
    std::string path;
    std::string lands_in;  // empty: refused
  } cases[] = {
      {"D:\\Data\\u001.ini", "d/Data/u001.ini"},
      {"d:/data/u002.ini", "d/Data/u002.ini"},
      {"D:u003.ini", "d/u003.ini"},
      {"\\\\server\\share\\u004.ini", "share/u004.ini"},
      {"\\\\SERVER\\Share\\u005.ini", "share/u005.ini"},
      {"//server/share/u006.ini", "share/u006.ini"},
      {"\\\\server\\" + kHyo + "\\u007.ini", "hyo/u007.ini"},
      {"E:\\u008.ini", ""},
      {"\\\\server\\shared\\u009.ini", ""},
      {"\\\\other\\share\\u010.ini", ""},
      // The share's name ends in 表, whose second byte is 0x5C: 表x is another share.
      {"\\\\server\\" + kHyo + "x\\u011.ini", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Status s = fs_->WriteFileReplace(c.path, c.path);
    if (c.lands_in.empty()) {
      ASSERT_FALSE(s.ok());
      EXPECT_EQ(s.error().kind, Error::Kind::NotFound);
      EXPECT_EQ(s.error().path, c.path);
      EXPECT_TRUE(s.error().cause == Error::Cause::DriveNotMapped ||
                  s.error().cause == Error::Cause::NoDriveNotMapped)
          << s.error().Describe();
    } else {
      ASSERT_TRUE(s.ok()) << s.error().Describe();
      EXPECT_EQ(Get(c.lands_in), c.path);
    }
  }
  EXPECT_EQ(AllFiles().size(), 3u + 7u);
}

TEST_F(PrefixMapTest, UnmappedDriveNamesTheDrive) {
  auto read = fs_->ReadFile("E:\\KumoTaba.ini");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().kind, Error::Kind::NotFound);
  EXPECT_EQ(read.error().cause, Error::Cause::DriveNotMapped);
  EXPECT_EQ(read.error().subject, "E:");
  auto share = fs_->Exists("\\\\nas\\users\\x.kvt");
  ASSERT_FALSE(share.ok());
  EXPECT_EQ(share.error().cause, Error::Cause::DriveNotMapped);
  EXPECT_EQ(share.error().subject, "\\\\nas\\users");
}

// A name spelled with the folder part of a name found before is looked for in that name's folder
// without finding the folder again; where the rest of the name still decides the folder (a longer
// mapped prefix, a drive's colon, a separator, "..", a second byte 0x5C) it must land exactly
// where it lands when nothing was found before.
TEST_F(FilesTest, AFolderFoundBeforeDecidesOnlyWhatItsSpellingDecides) {
  const std::string root = folder_.root().string();
  const FileSystemOptions with_sub{932, {{"D:\\Data\\Sub", root + "/sub"}, {"D:", root + "/d"}}};
  const FileSystemOptions drive_only{932, {{"D:", root + "/d"}}};
  const FileSystemOptions unmapped{932, {}};
  Put("d/Data/keep", "");
  Put("d/Data/\xe8\xa1\xa8x.ini", "");   // 表x.ini
  Put("d/Data/\xe8\xa1\xa8/x.ini", "");  // 表/x.ini
  Put("sub/keep", "");
  const struct {
    const FileSystemOptions& options;
    std::string first;
    std::string then;
    std::optional<bool> exists;  // nullopt: refused as an unmapped drive
  } cases[] = {
      {with_sub, "D:\\Data\\a.ini", "D:\\Data\\keep", true},
      {with_sub, "D:\\Data\\a.ini", "D:\\Data\\KEEP", true},
      {with_sub, "D:\\Data\\a.ini", "D:\\Data\\Sub", true},  // the folder root/sub itself
      {with_sub, "D:\\Data\\a.ini", "D:\\Data\\Sub\\keep", true},
      {with_sub, "D:\\Data\\a.ini", "D:\\Data\\..", true},
      {drive_only, "D:\\Data\\a.ini", "D:\\Data\\" + kHyo + "x.ini", true},
      {drive_only, "D:\\Data\\a.ini", "D:\\Data\\" + kHyo + "\\x.ini", true},
      {drive_only, "D:\\Data\\a.ini", "D:\\Data\\" + kHyo + "\\y.ini", false},
      {with_sub, "D:\\Data\\Sub\\a.ini", "D:\\Data\\Sub\\keep", true},
      {drive_only, "D:\\Data\\a.ini", "D:\\Data\\Sub", false},
      {drive_only, "\\tmp", "\\:keep", std::nullopt},
      {unmapped, "\\tmp", "\\:keep", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " then " + c.then);
    for (const bool found_before : {false, true}) {
      Reopen(c.options);
      if (found_before) {
        ASSERT_TRUE(fs_->Exists(c.first).ok());
      }
      auto exists = fs_->Exists(c.then);
      if (!c.exists) {
        ASSERT_FALSE(exists.ok()) << found_before;
        EXPECT_EQ(exists.error().kind, Error::Kind::NotFound) << found_before;
      } else {
        ASSERT_TRUE(exists.ok()) << found_before << ": " << exists.error().Describe();
        EXPECT_EQ(*exists, *c.exists) << found_before;
      }
    }
  }
}

// Files created in two folders by turns, as a run that copies data files creates them: each
// folder's listing answers for that folder alone, so every name taken there, in any spelling,
// refuses the creation and no second spelling of it appears.
TEST_F(FilesTest, CreatingInTwoFoldersByTurnsRefusesEveryNameTaken) {
  Put("a/Taken.ini", "a");
  Put("b/other.ini", "b");
  ASSERT_TRUE(fs_->Exists(At("a\\x.ini")).ok());  // lists both folders
  ASSERT_TRUE(fs_->Exists(At("b\\y.ini")).ok());
  Files expected{{"a/Taken.ini", "a"}, {"b/other.ini", "b"}};
  for (const std::string name : {"n1.ini", "n2.ini"}) {
    for (const std::string folder : {"a", "b"}) {
      ASSERT_TRUE(fs_->WriteFileNoReplace(At(folder + "\\" + name), folder + name));
      expected[folder + "/" + name] = folder + name;
    }
  }
  for (const std::string name : {"a\\TAKEN.INI", "b\\OTHER.INI", "a\\N1.INI", "b\\n2.Ini", "b\\Other.ini"}) {
    SCOPED_TRACE(name);
    Status again = fs_->WriteFileNoReplace(At(name), "again");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, Error::Kind::Exists);
  }
  EXPECT_EQ(AllFiles(), expected);
}

// The name through which a descriptor is linked names that very descriptor, whatever its
// number of digits.
TEST(ProcSelfFdTest, NamesTheDescriptor) {
  TempFolder folder;
  const std::string file = (folder.root() / "named").string();
  posix::Fd opened(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_TRUE(opened.valid());
  for (const int wanted : {0, 7, 10, 99, 100, 1000}) {
    SCOPED_TRACE(wanted);
    // The lowest free number from `wanted` on: 0 when standard input is closed, else above it.
    posix::Fd fd(::fcntl(opened.get(), F_DUPFD_CLOEXEC, wanted));
    ASSERT_TRUE(fd.valid()) << std::strerror(errno);
    const std::array<char, 32> name = posix::ProcSelfFd(fd.get());
    EXPECT_EQ(std::string(name.data()), "/proc/self/fd/" + std::to_string(fd.get()));
    char target[4096];
    const ssize_t n = ::readlink(name.data(), target, sizeof target);
    ASSERT_GT(n, 0) << std::strerror(errno);
    EXPECT_EQ(std::string(target, static_cast<std::size_t>(n)), file);
  }
}

TEST_F(FilesTest, TheSpellingOnDiskIsKept) {
  Put("U001.INI", "old");
  Put("src.kvt", "data");
  ASSERT_TRUE(fs_->WriteFileReplace(At("u001.ini"), "new"));
  ASSERT_TRUE(fs_->RenameReplace(At("SRC.KVT"), At("u001.INI")));
  EXPECT_EQ(AllFiles(), (Files{{"U001.INI", "data"}}));
}

TEST_F(FilesTest, FilesThisObjectMadeAreFoundByAnySpelling) {
  // The first lookup by another spelling lists the folder; later ones must see what this
  // object added or took away since.
  auto before = fs_->Exists(At("A.INI"));
  ASSERT_TRUE(before.ok());
  EXPECT_FALSE(*before);

  ASSERT_TRUE(fs_->WriteFileReplace(At("a.ini"), "a"));
  ASSERT_TRUE(fs_->CopyNoReplace(At("A.INI"), At("b.ini")));
  ASSERT_TRUE(fs_->LinkNoReplace(At("B.INI"), At("c.ini")));
  ASSERT_TRUE(fs_->RenameReplace(At("C.INI"), At("d.ini")));
  const struct {
    std::string name;
    bool exists;
  } cases[] = {{"A.INI", true}, {"B.ini", true}, {"C.Ini", false}, {"D.INI", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto exists = fs_->Exists(At(c.name));
    ASSERT_TRUE(exists.ok());
    EXPECT_EQ(*exists, c.exists);
  }
  Status again = fs_->CopyNoReplace(At("a.ini"), At("D.INI"));
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().kind, Error::Kind::Exists);
  EXPECT_EQ(AllFiles(), (Files{{"a.ini", "a"}, {"b.ini", "a"}, {"d.ini", "a"}}));
}

TEST_F(FilesTest, EachRememberedFolderAnswersOnlyForItself) {
  // Folders whose names run into each other, one with a second byte 0x5C; every spelling of a
  // folder (case, separators, "." and empty parts) must meet the same one, the second time from
  // memory, and never a neighbour.
  Put("a/b/f", "a/b");
  Put("ab/f", "ab");
  Put("a/f", "a");
  Put("表/b/f", "表/b");
  Put("表b/f", "表b");
  const struct {
    std::string name, content;
  } cases[] = {
      {"a\\b\\f", "a/b"},        {"ab\\f", "ab"},        {"a\\f", "a"},
      {"A/./B//F", "a/b"},       {"AB\\.\\F", "ab"},     {kHyo + "\\b\\f", "表/b"},
      {kHyo + "/B/./f", "表/b"}, {kHyo + "b\\f", "表b"}, {kHyo + "B\\\\F", "表b"},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + (pass ? " (remembered)" : ""));
      auto read = fs_->ReadFile(At(c.name));
      ASSERT_TRUE(read.ok()) << read.error().Describe();
      EXPECT_EQ(*read, c.content);
    }
  }
}

TEST_F(FilesTest, ReplacingKeepsTheFilesPermissions) {
  Put("private.ini", "old");
  ASSERT_EQ(::chmod(Disk("private.ini").c_str(), 0600), 0);
  ASSERT_TRUE(fs_->WriteFileReplace(At("private.ini"), "new"));
  struct stat st;
  ASSERT_EQ(::stat(Disk("private.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, NamesTheCodePageCannotReadAreRefused) {
  const std::string bad = "\x81\x20.ini";  // a lead byte before a space: no character of 932
  Status s = fs_->WriteFileReplace(At(bad), "x");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().kind, Error::Kind::Encoding);
  EXPECT_EQ(s.error().path, At(bad));
  EXPECT_EQ(AllFiles(), Files{});

  auto unknown = OpenSystemFileSystem({12345, {}});
  auto read = unknown->ReadFile(At("x.ini"));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().kind, Error::Kind::Invalid);
}

TEST_F(FilesTest, BarrierSyncsWrittenFoldersAndNeedsAnExistingFolder) {
  Put("sub/keep", "");
  ASSERT_TRUE(fs_->WriteFileReplace(At("sub\\u001.ini"), "x"));
  EXPECT_TRUE(fs_->Barrier(folder_.root().string() + "\\"));

  // A folder written to and then removed can no longer be synced, and says so.
  ASSERT_TRUE(fs_->WriteFileReplace(At("sub\\u002.ini"), "y"));
  std::filesystem::remove_all(Disk("sub"));
  Status gone = fs_->Barrier(folder_.root().string());
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().path, At("sub\\u002.ini"));

  Status missing = fs_->Barrier(At("nowhere"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, Error::Kind::NotFound);
}

}  // namespace
}  // namespace q4t::testing
