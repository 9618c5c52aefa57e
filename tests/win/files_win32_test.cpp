// What only the Windows file system shows: other handles on a file, attributes, and the
// system's own error texts.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/files_fixture.h"

namespace q4t::testing {
namespace {

using Files = std::map<std::string, std::string>;

HANDLE Hold(const std::string& path, DWORD access, DWORD share) {
  return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(FilesTest, ReadingSharesOnlyWithOtherReaders) {
  Put("KumoTaba.ini", "[u001]\r\n");
  const struct {
    const char* what;
    DWORD access, share;
    bool opens;
  } cases[] = {
      {"another reader sharing reads", GENERIC_READ, FILE_SHARE_READ, true},
      {"another reader sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {"a writer sharing reads", GENERIC_WRITE, FILE_SHARE_READ, false},
      {"a writer sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {"a reader sharing nothing", GENERIC_READ, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE other = Hold(At("KumoTaba.ini"), c.access, c.share);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fs_->CanOpenForReading(At("KumoTaba.ini")), c.opens);
    CloseHandle(other);
    EXPECT_TRUE(fs_->CanOpenForReading(At("KumoTaba.ini")));
  }
}

TEST_F(FilesTest, ReadingAndComparingWorkBesideAWriter) {
  Put("KumoTaba.ini", "[u001]\r\n");
  HANDLE writer = Hold(At("KumoTaba.ini"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  auto read = fs_->ReadFile(At("KumoTaba.ini"));
  auto same = fs_->ContentEquals(At("KumoTaba.ini"), "[u001]\r\n");
  CloseHandle(writer);
  ASSERT_TRUE(read.ok()) << read.error().Describe();
  EXPECT_EQ(*read, "[u001]\r\n");
  ASSERT_TRUE(same.ok());
  EXPECT_TRUE(*same);
}

TEST_F(FilesTest, ATargetInUseIsDeniedAndLeftAsItWas) {
  Put("u001.ini", "old");
  HANDLE other = Hold(At("u001.ini"), GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  Status s = fs_->WriteFileReplace(At("u001.ini"), "new");
  CloseHandle(other);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().kind, Error::Kind::Denied) << s.error().Describe();
  EXPECT_EQ(s.error().path, At("u001.ini"));
  EXPECT_EQ(AllFiles(), (Files{{"u001.ini", "old"}}));
}

// A new file's flush waits for the barrier, where every file written since the last one is
// flushed, several at once; a file that cannot be flushed makes the barrier fail and is named.
// A file that replaces another was flushed before it took the name and is owed nothing.
TEST_F(FilesTest, BarrierFlushesEveryNewFileAndNamesOneItCannot) {
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(fs_->WriteFileNoReplace(At("u" + std::to_string(i) + ".ini"), "x"));
  Status s = fs_->Barrier(folder_.root().string());
  ASSERT_TRUE(s.ok()) << s.error().Describe();

  ASSERT_TRUE(fs_->WriteFileNoReplace(At("held.ini"), "z"));
  ASSERT_TRUE(fs_->WriteFileReplace(At("u0.ini"), "replaced"));
  // Another program holds each open without sharing: neither can be opened to be flushed.
  HANDLE held = CreateFileA(At("held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE replaced = CreateFileA(At("u0.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_NE(replaced, INVALID_HANDLE_VALUE);
  s = fs_->Barrier(folder_.root().string());
  CloseHandle(held);
  CloseHandle(replaced);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().path, At("held.ini"));
  // Still owed: the next barrier flushes it.
  s = fs_->Barrier(folder_.root().string());
  EXPECT_TRUE(s.ok()) << s.error().Describe();

  // Only the replaced file held: the barrier owes it nothing.
  ASSERT_TRUE(fs_->WriteFileReplace(At("u1.ini"), "replaced"));
  replaced = CreateFileA(At("u1.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(replaced, INVALID_HANDLE_VALUE);
  s = fs_->Barrier(folder_.root().string());
  CloseHandle(replaced);
  EXPECT_TRUE(s.ok()) << s.error().Describe();
}

TEST_F(FilesTest, CopyOfAReadOnlyFileIsFlushedAndKeepsItsAttribute) {
  Put("shared.kvt", "data");
  Put("u001.kvt.q4t-tmp", "left over");
  ASSERT_TRUE(SetFileAttributesA(At("shared.kvt").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(At("u001.kvt.q4t-tmp").c_str(), FILE_ATTRIBUTE_READONLY));

  Status s = fs_->CopyNoReplace(At("shared.kvt"), At("u001.kvt"));
  ASSERT_TRUE(s.ok()) << s.error().Describe();
  // The barrier flushes the copy: writable for that moment only.
  s = fs_->Barrier(folder_.root().string());
  ASSERT_TRUE(s.ok()) << s.error().Describe();
  EXPECT_TRUE(GetFileAttributesA(At("u001.kvt").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(AllFiles(), (Files{{"shared.kvt", "data"}, {"u001.kvt", "data"}}));

  for (const char* name : {"shared.kvt", "u001.kvt"})
    SetFileAttributesA(At(name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A POSIX rename replaces a read-only file, and so does ours on Windows, where MoveFileExA
// refuses (Wine's does not, so there this holds either way). The file moved keeps its own mark.
TEST_F(FilesTest, RenameReplacesAReadOnlyTarget) {
  Put("KumoTaba.ini.old", "former");
  Put("KumoTaba.ini.old.1", "former");
  ASSERT_TRUE(SetFileAttributesA(At("KumoTaba.ini.old").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(At("KumoTaba.ini.old.1").c_str(), FILE_ATTRIBUTE_READONLY));
  Status s = fs_->RenameReplace(At("KumoTaba.ini.old"), At("KumoTaba.ini.old.1"));
  ASSERT_TRUE(s.ok()) << s.error().Describe();
  EXPECT_EQ(AllFiles(), (Files{{"KumoTaba.ini.old.1", "former"}}));
  EXPECT_TRUE(GetFileAttributesA(At("KumoTaba.ini.old.1").c_str()) & FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA(At("KumoTaba.ini.old.1").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FilesTest, NamesInAnotherCodePageAreConvertedForTheSystem) {
  ASSERT_EQ(GetACP(), 932u) << "run under the Japanese locale";
  Reopen({65001, {}});
  ASSERT_TRUE(fs_->WriteFileReplace(At("山田.ini"), "utf-8 name"));
  EXPECT_EQ(AllFiles(), (Files{{"山田.ini", "utf-8 name"}}));

  Status s = fs_->WriteFileReplace(At("한.ini"), "x");  // no character of code page 932
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().kind, Error::Kind::Encoding);
  EXPECT_EQ(s.error().path, At("한.ini"));
  EXPECT_EQ(AllFiles().size(), 1u);
}

TEST_F(FilesTest, ErrorsCarryTheSystemsCodeAndMessage) {
  auto read = fs_->ReadFile(At("none.ini"));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().code, static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(read.error().detail.empty());
  EXPECT_NE(read.error().detail.back(), '\n');
  EXPECT_EQ(read.error().detail.find("error "), std::string::npos)
      << "no system text: " << read.error().detail;
}

}  // namespace
}  // namespace q4t::testing
