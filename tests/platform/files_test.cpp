// The system file system through the seam, on real files in a temporary folder. The same
// tests run natively and, in the Windows build, under Wine.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/text.h"
#include "tests/support/files_fixture.h"

namespace q4t::testing {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kBinary = std::string("a\0b\r\n\x81\xff", 7);

TEST_F(FilesTest, WriteReplaceCreatesAndReplacesLeavingNoTemporaryFile) {
  ASSERT_TRUE(fs_->WriteFileReplace(At("a.ini"), kBinary));
  EXPECT_EQ(AllFiles(), (Files{{"a.ini", kBinary}}));

  ASSERT_TRUE(fs_->WriteFileReplace(At("a.ini"), "short"));
  EXPECT_EQ(AllFiles(), (Files{{"a.ini", "short"}}));

  // What an interrupted run left behind is written over and goes with the rename.
  Put("b.ini.q4t-tmp", "left over from a crash, longer than the new content");
  ASSERT_TRUE(fs_->WriteFileReplace(At("b.ini"), "b"));
  EXPECT_EQ(AllFiles(), (Files{{"a.ini", "short"}, {"b.ini", "b"}}));

  ASSERT_TRUE(fs_->Barrier(folder_.root().string()));
  auto read = fs_->ReadFile(At("a.ini"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, "short");
}

struct PlaceCase {
  const char* what;
  Files before;
  std::string from, to;  // Windows-style, below the folder
  std::optional<Error::Kind> error;
  bool error_names_source;
  Files after;
  bool copy_only = false;  // about the temporary file, which a link does not use
};

// CopyNoReplace and LinkNoReplace promise the same: a new name with the source's content, or
// nothing changed at all.
const PlaceCase kPlaceCases[] = {
    {"new name",
     {{"src.kvt", kBinary}},
     "src.kvt",
     "u001.kvt",
     {},
     false,
     {{"src.kvt", kBinary}, {"u001.kvt", kBinary}}},
    {"target exists",
     {{"src.kvt", "new"}, {"u001.kvt", "old"}},
     "src.kvt",
     "u001.kvt",
     Error::Kind::Exists,
     false,
     {{"src.kvt", "new"}, {"u001.kvt", "old"}}},
    {"target exists in other letter case",
     {{"src.kvt", "new"}, {"U001.KVT", "old"}},
     "src.kvt",
     "u001.kvt",
     Error::Kind::Exists,
     false,
     {{"src.kvt", "new"}, {"U001.KVT", "old"}}},
    {"source missing",
     {{"other.kvt", "x"}},
     "src.kvt",
     "u001.kvt",
     Error::Kind::NotFound,
     true,
     {{"other.kvt", "x"}}},
    {"target folder missing",
     {{"src.kvt", "x"}},
     "src.kvt",
     "nowhere\\u001.kvt",
     Error::Kind::NotFound,
     false,
     {{"src.kvt", "x"}}},
    {"folders found ignoring case, Japanese target",
     {{"Data/src.kvt", "x"}},
     "DATA\\SRC.KVT",
     "data/" + kYamadaIni,
     {},
     false,
     {{"Data/src.kvt", "x"}, {"Data/山田.ini", "x"}}},
    {"leftover temporary file",
     {{"src.kvt", "x"}, {"u001.kvt.q4t-tmp", "junk"}},
     "src.kvt",
     "u001.kvt",
     {},
     false,
     {{"src.kvt", "x"}, {"u001.kvt", "x"}},
     true},
};

class Placement : public FilesTest {
 protected:
  void Check(const char* operation,
             const std::function<Status(const std::string&, const std::string&)>& place, bool copying) {
    for (const auto& c : kPlaceCases) {
      if (c.copy_only && !copying) continue;
      SCOPED_TRACE(std::string(operation) + ": " + c.what);
      Clear();
      for (const auto& [name, bytes] : c.before) Put(name, bytes);
      Reopen({932, {}});  // each case is a run of its own, with folder listings of its own
      Status s = place(At(c.from), At(c.to));
      if (c.error) {
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().kind, *c.error) << s.error().Describe();
        EXPECT_EQ(s.error().path, At(c.error_names_source ? c.from : c.to));
      } else {
        EXPECT_TRUE(s.ok()) << s.error().Describe();
      }
      EXPECT_EQ(AllFiles(), c.after);
    }
  }
};

TEST_F(Placement, CopyNeverReplaces) {
  Check(
      "copy", [&](const std::string& f, const std::string& t) { return fs_->CopyNoReplace(f, t); }, true);
}

TEST_F(Placement, LinkNeverReplaces) {
  Check(
      "link", [&](const std::string& f, const std::string& t) { return fs_->LinkNoReplace(f, t); }, false);
}

// Creating promises the same for bytes of its own: here the source's, read first.
TEST_F(Placement, CreateNeverReplaces) {
  Check(
      "create",
      [&](const std::string& f, const std::string& t) {
        auto bytes = fs_->ReadFile(f);
        return bytes ? fs_->WriteFileNoReplace(t, *bytes) : Status(bytes.error());
      },
      true);
}

// Moving a file aside promises the same, with the source's name gone: the file under its new
// name, or nothing changed at all.
const PlaceCase kRenameCases[] = {
    {"new name", {{"u1.ini", "A=1"}}, "u1.ini", "u1.ini.reverted", {}, false, {{"u1.ini.reverted", "A=1"}}},
    {"target exists",
     {{"u1.ini", "new"}, {"u1.ini.reverted", "old"}},
     "u1.ini",
     "u1.ini.reverted",
     Error::Kind::Exists,
     false,
     {{"u1.ini", "new"}, {"u1.ini.reverted", "old"}}},
    {"target exists in other letter case",
     {{"u1.ini", "new"}, {"U1.INI.REVERTED", "old"}},
     "u1.ini",
     "u1.ini.reverted",
     Error::Kind::Exists,
     false,
     {{"u1.ini", "new"}, {"U1.INI.REVERTED", "old"}}},
    {"source missing",
     {{"u2.ini", "x"}},
     "u1.ini",
     "u1.ini.reverted",
     Error::Kind::NotFound,
     true,
     {{"u2.ini", "x"}}},
    {"folders found ignoring case, Japanese names",
     {{"Data/山田.ini", "x"}},
     "DATA\\" + kYamadaIni,
     "data/" + kYamadaIni + ".reverted",
     {},
     false,
     {{"Data/山田.ini.reverted", "x"}}},
};

TEST_F(FilesTest, RenameNoReplaceNeverReplaces) {
  for (const auto& c : kRenameCases) {
    SCOPED_TRACE(c.what);
    Clear();
    for (const auto& [name, bytes] : c.before) Put(name, bytes);
    Reopen({932, {}});
    Status s = fs_->RenameNoReplace(At(c.from), At(c.to));
    if (c.error) {
      ASSERT_FALSE(s.ok());
      EXPECT_EQ(s.error().kind, *c.error) << s.error().Describe();
      EXPECT_EQ(s.error().path, At(c.error_names_source ? c.from : c.to));
    } else {
      EXPECT_TRUE(s.ok()) << s.error().Describe();
    }
    EXPECT_EQ(AllFiles(), c.after);
  }
}

TEST_F(FilesTest, LinkGivesTheSameFileASecondName) {
  Put("KumoTaba.ini", "settings");
  ASSERT_TRUE(fs_->LinkNoReplace(At("KumoTaba.ini"), At("KumoTaba.ini.old")));
  EXPECT_TRUE(std::filesystem::equivalent(Disk("KumoTaba.ini"), Disk("KumoTaba.ini.old")));
}

TEST_F(FilesTest, SameFileKnowsAFileUnderAnySpellingOrName) {
  Put("U001.KVT", "data");
  Put("other.kvt", "data");  // the same bytes, another file
  std::filesystem::create_hard_link(Disk("U001.KVT"), Disk("second.kvt"));
  Put("山田.KVT", "data");
  const struct {
    const char* a;
    std::string b;
    bool same;
  } cases[] = {
      {"U001.KVT", "u001.kvt", true},        {"U001.KVT", "second.kvt", true},
      {"U001.KVT", "other.kvt", false},      {"U001.KVT", "missing.kvt", false},
      {"missing.kvt", "missing.kvt", false}, {"U001.KVT", "\x8e\x52\x93\x63.kvt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    auto same = fs_->SameFile(At(c.a), At(c.b));
    ASSERT_TRUE(same.ok()) << same.error().detail;
    EXPECT_EQ(*same, c.same);
  }
  auto yamada = fs_->SameFile(At("\x8e\x52\x93\x63.KVT"), At("\x8e\x52\x93\x63.kvt"));  // 山田.KVT
  ASSERT_TRUE(yamada.ok());
  EXPECT_TRUE(*yamada);
}

TEST_F(FilesTest, RenameReplacesTheTarget) {
  Put("KumoTaba.ini", "old");
  Put("KumoTaba.ini.q4t-new", "fresh");
  ASSERT_TRUE(fs_->RenameReplace(At("KumoTaba.ini.q4t-new"), At("KumoTaba.ini")));
  EXPECT_EQ(AllFiles(), (Files{{"KumoTaba.ini", "fresh"}}));

  ASSERT_TRUE(fs_->RenameReplace(At("KumoTaba.ini"), At(kYamadaIni)));
  EXPECT_EQ(AllFiles(), (Files{{"山田.ini", "fresh"}}));

  Status missing = fs_->RenameReplace(At("gone.ini"), At("KumoTaba.ini"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, Error::Kind::NotFound);
  EXPECT_EQ(missing.error().path, At("gone.ini"));
  EXPECT_EQ(AllFiles(), (Files{{"山田.ini", "fresh"}}));
}

TEST_F(FilesTest, NamesAreFoundIgnoringLetterCase) {
  Put("U001.INI", "upper");
  Put("Data/Sub/X.kvt", "x");
  const struct {
    std::string name;
    bool file, folder;
  } cases[] = {
      {"U001.INI", true, false},       {"u001.ini", true, false},  {"u001.INI", true, false},
      {"data", false, true},           {"DATA\\sub", false, true}, {"data\\SUB\\x.KVT", true, false},
      {"data/sub/x.kvt", true, false}, {"u002.ini", false, false}, {"nowhere\\u001.ini", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto exists = fs_->Exists(At(c.name));
    ASSERT_TRUE(exists.ok()) << exists.error().Describe();
    EXPECT_EQ(*exists, c.file || c.folder);
    EXPECT_EQ(fs_->CanOpenForReading(At(c.name)), c.file);
  }
  auto read = fs_->ReadFile(At("data\\sub\\x.kvt"));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, "x");
}

TEST_F(FilesTest, WritingAnotherSpellingWritesTheExistingFile) {
  Put("Data/U001.INI", "old");
  ASSERT_TRUE(fs_->WriteFileReplace(At("DATA\\u001.ini"), "new"));
  const auto names = Names("Data");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(FoldCaseKey(*names.begin(), 65001), u"U001.INI");
  EXPECT_EQ(AllFiles().begin()->second, "new");
}

TEST_F(FilesTest, JapaneseNamesAreStoredAsTheSystemSpellsThem) {
  ASSERT_TRUE(fs_->WriteFileReplace(At(kYamadaIni), "yamada"));
  ASSERT_TRUE(fs_->WriteFileReplace(At(kSoHyoIni), "sohyo"));
  std::filesystem::create_directory(Disk("表"));
  ASSERT_TRUE(fs_->WriteFileReplace(At(kHyo + "\\u001.ini"), "in a folder whose name ends in 0x5C"));

  EXPECT_EQ(Names(), (std::set<std::string>{"山田.ini", "ソ表.ini", "表"}));
  EXPECT_EQ(Names("表"), (std::set<std::string>{"u001.ini"}));
  auto read = fs_->ReadFile(At(kSoHyoIni));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, "sohyo");
}

// A listing gives the files only, spelled in the settings file's code page, for a folder named
// with or without its trailing separator's trail-byte look-alike; asked for, the folders of the
// same listing apart.
TEST_F(FilesTest, ListingNamesTheFilesOfAFolder) {
  Put("u001.ini", "a");
  Put("山田.ini", "b");
  Put("表/ソ表.ini", "c");
  std::filesystem::create_directory(Disk("sub"));
  auto listed = fs_->ListFiles(folder_.root().string() + "\\");
  ASSERT_TRUE(listed.ok()) << listed.error().Describe();
  EXPECT_EQ(std::set<std::string>(listed->begin(), listed->end()),
            (std::set<std::string>{"u001.ini", kYamadaIni}));
  auto inner = fs_->ListFiles(At(kHyo + "\\"));
  ASSERT_TRUE(inner.ok()) << inner.error().Describe();
  EXPECT_EQ(*inner, std::vector<std::string>{kSoHyoIni});
  std::vector<std::string> folders;
  auto with_folders = fs_->ListFiles(folder_.root().string() + "\\", &folders);
  ASSERT_TRUE(with_folders.ok()) << with_folders.error().Describe();
  EXPECT_EQ(std::set<std::string>(with_folders->begin(), with_folders->end()),
            (std::set<std::string>{"u001.ini", kYamadaIni}));
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), (std::set<std::string>{"sub", kHyo}));
  auto missing = fs_->ListFiles(At("nowhere\\"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, Error::Kind::NotFound);
}

// A file opens for reading; a folder is known as one, under any spelling of its name.
TEST_F(FilesTest, OnlyAnExistingFileOpensForReading) {
  Put("s.ini", "x");
  Put("empty.ini", "");
  std::filesystem::create_directory(Disk("folder"));
  const struct {
    std::string name;
    bool opens;
    bool folder;
  } cases[] = {
      {"s.ini", true, false},     {"empty.ini", true, false},       {"folder", false, true},
      {"folder\\", false, true},  {"FOLDER", false, true},          {"folder\\.", false, true},
      {"none.ini", false, false}, {"missing\\s.ini", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs_->CanOpenForReading(At(c.name)), c.opens);
    auto folder = fs_->IsFolder(At(c.name));
    ASSERT_TRUE(folder.ok()) << folder.error().detail;
    EXPECT_EQ(*folder, c.folder);
  }
}

// A name is said to fit exactly when the file and its temporary name can be made: Windows
// counts UTF-16 units, POSIX the bytes of the UTF-8 name. 85 kanji are 85 units, 255 bytes.
TEST_F(FilesTest, ANameFitsWhenItsFileCanBeMade) {
  std::string kanji;
  for (int i = 0; i < 85; ++i) kanji += "\x8e\x52";  // 山
#ifdef _WIN32
  constexpr bool kWindows = true;
#else
  constexpr bool kWindows = false;
#endif
  const std::size_t room = 255 - std::string_view(".ini.q4t-tmp").size();
  const struct {
    const char* what;
    std::string name;  // in code page 932
    bool fits;
  } cases[] = {
      {"short", "u001.ini", true},
      // The longest name POSIX takes; on Windows the folder's path leaves no room for it.
      {"as long as a name can be", std::string(room, 'x') + ".ini", !kWindows},
      {"one byte longer", std::string(room + 1, 'x') + ".ini", false},
      {"85 kanji", kanji + ".ini", kWindows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Status fits = FitsAsFileName(At(c.name), 932);
    EXPECT_EQ(fits.ok(), c.fits) << (fits ? "" : fits.error().Describe());
    if (!fits) {
      EXPECT_EQ(fits.error().kind, Error::Kind::TooLong);
      EXPECT_TRUE(fits.error().detail.empty()) << fits.error().detail;  // no words of this layer
    }
    // A name too long by one byte is named so, in the backend's own units, temporary suffix
    // included, with the figures the front end words.
    if (c.name.size() == room + 1 + 4) {
      ASSERT_FALSE(fits.ok());
      EXPECT_EQ(fits.error().cause, kWindows ? Error::Cause::NameUtf16Units : Error::Cause::NameUtf8Bytes);
      EXPECT_EQ(fits.error().needed, 256u);
      EXPECT_EQ(fits.error().limit, 255u);
    }
    // Held against the system itself, natively. Under Wine the names end up on a Linux file
    // system, whose limits are not Windows', so only a short name is tried there.
    if (!kWindows || c.name.size() < 16) {
      EXPECT_EQ(fs_->WriteFileReplace(At(c.name), "x").ok(), c.fits);
    }
  }
}

TEST_F(FilesTest, ContentIsComparedWholeAndExactly) {
  const std::string big(64 * 1024 + 7, 'k');
  Put("big.kvt", big);
  Put("small.ini", kBinary);
  Put("empty.ini", "");
  std::string big_changed = big;
  big_changed.back() = 'K';
  const struct {
    const char* what;
    std::string name, bytes;
    bool equal;
  } cases[] = {
      {"same", "small.ini", kBinary, true},
      {"last byte differs", "small.ini", kBinary.substr(0, 6) + "\xfe", false},
      {"shorter", "small.ini", kBinary.substr(0, 6), false},
      {"longer", "small.ini", kBinary + "x", false},
      {"empty file", "empty.ini", "", true},
      {"against empty", "small.ini", "", false},
      {"large, same", "big.kvt", big, true},
      {"large, differs after the first chunk", "big.kvt", big_changed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto equal = fs_->ContentEquals(At(c.name), c.bytes);
    ASSERT_TRUE(equal.ok()) << equal.error().Describe();
    EXPECT_EQ(*equal, c.equal);
  }
  auto missing = fs_->ContentEquals(At("none.ini"), "");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, Error::Kind::NotFound);
}

TEST_F(FilesTest, ErrorsNameThePathAndCarryTheSystemsAnswer) {
  std::filesystem::create_directory(Disk("folder"));
  const struct {
    const char* what;
    std::string path;
    std::function<Status(const std::string&)> call;
    std::optional<Error::Kind> kind;
    // Where the system's answer would mislead, the cause found instead, for the front end to word.
    Error::Cause cause = Error::Cause::System;
  } cases[] = {
      {"read a missing file", At("none.ini"), [&](const std::string& p) { return fs_->ReadFile(p).status(); },
       Error::Kind::NotFound},
      {"read a folder", At("folder"), [&](const std::string& p) { return fs_->ReadFile(p).status(); }, {}},
      // POSIX would say "No such file or directory" of the file itself.
      {"write into a missing folder", At("nowhere\\u001.ini"),
       [&](const std::string& p) { return fs_->WriteFileReplace(p, "x"); }, Error::Kind::NotFound,
#ifdef _WIN32
       Error::Cause::System
#else
       Error::Cause::FolderMissing
#endif
      },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Status s = c.call(c.path);
    ASSERT_FALSE(s.ok());
    if (c.kind) {
      EXPECT_EQ(s.error().kind, *c.kind);
    }
    EXPECT_EQ(s.error().path, c.path);
    EXPECT_NE(s.error().code, 0);
    EXPECT_EQ(s.error().cause, c.cause);
    // The system's text, or none beside a cause: this layer has no words of its own.
    EXPECT_EQ(s.error().detail.empty(), c.cause != Error::Cause::System) << s.error().detail;
    EXPECT_NE(s.error().Describe().find(c.path), std::string::npos);
  }
  EXPECT_EQ(AllFiles(), Files{});
}

TEST(OwnExecutablePath, NamesThisTestProgram) {
  auto path = OwnExecutablePath(932);
  ASSERT_TRUE(path.ok()) << path.error().Describe();
  EXPECT_NE(path->find("files_test"), std::string::npos) << *path;
  auto fs = OpenSystemFileSystem({932, {}});
  EXPECT_TRUE(fs->CanOpenForReading(*path));
}

}  // namespace
}  // namespace q4t::testing
