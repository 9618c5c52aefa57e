// The console half of the seam on a real folder: entering it, naming it in full, trying
// whether it takes new files without leaving one behind, and what the command line asks of
// the folders and files it is given.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/console.h"
#include "tests/support/temp_folder.h"

namespace q4t::testing {
namespace {

TEST(ConsoleTest, EntersAFolderNamesItAndTriesANewFileWithoutATrace) {
  TempFolder dir;
  const auto was = std::filesystem::current_path();
  ASSERT_TRUE(ChangeDirectory(dir.root().string()).ok());
  EXPECT_EQ(std::filesystem::path(CurrentDirectoryForDisplay()), std::filesystem::current_path());
  EXPECT_TRUE(CanCreateFilesHere().ok());
  EXPECT_TRUE(std::filesystem::is_empty(dir.root()));  // nothing left behind
  std::filesystem::current_path(was);

  Status missing = ChangeDirectory((dir.root() / "missing").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_FALSE(missing.error().detail.empty());  // the system's text, for the message
}

// What the command line asks of a folder named with --map and of the settings file before it
// reads it: a folder's full path (relative names from the current directory), a file's size.
TEST(ConsoleTest, NamesAFolderInFullAndSizesAFile) {
  TempFolder dir;
  dir.Write("sub/KumoTaba.ini", std::string(5000, 'x'));
  const auto was = std::filesystem::current_path();
  ASSERT_TRUE(ChangeDirectory(dir.root().string()).ok());

  auto full = FullFolderPath("sub");
  ASSERT_TRUE(full.ok()) << full.error().Describe();
  EXPECT_TRUE(std::filesystem::equivalent(*full, dir.root() / "sub"));
  EXPECT_TRUE(std::filesystem::path(*full).is_absolute());
  auto given_in_full = FullFolderPath(dir.Path("sub"));
  ASSERT_TRUE(given_in_full.ok());
  EXPECT_TRUE(std::filesystem::equivalent(*given_in_full, dir.root() / "sub"));
  for (const std::string no_folder : {"missing", "sub/KumoTaba.ini"}) {
    auto refused = FullFolderPath(no_folder);
    ASSERT_FALSE(refused.ok()) << no_folder;
    EXPECT_FALSE(refused.error().detail.empty()) << no_folder;  // the system's text
  }

  auto size = FileSizeOf(dir.Path("sub/KumoTaba.ini"));
  ASSERT_TRUE(size.ok()) << size.error().Describe();
  EXPECT_EQ(*size, 5000u);
  auto missing = FileSizeOf("KumoTaba.ini");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, Error::Kind::NotFound);
  std::filesystem::current_path(was);
}

}  // namespace
}  // namespace q4t::testing
