// The console half of the seam on a real folder: entering it, naming it in full, and trying
// whether it takes new files without leaving one behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/console.h"
#include "support/temp_folder.h"

namespace q4t::testing {
namespace {

TEST(ConsoleTest, EntersAFolderNamesItAndTriesANewFileWithoutATrace) {
  TempFolder dir;
  const auto was = std::filesystem::current_path();
  std::string why;
  ASSERT_TRUE(ChangeDirectory(dir.root().string(), why)) << why;
  EXPECT_EQ(std::filesystem::path(CurrentDirectoryForDisplay()), std::filesystem::current_path());
  EXPECT_TRUE(CanCreateFilesHere().ok());
  EXPECT_TRUE(std::filesystem::is_empty(dir.root()));  // nothing left behind
  std::filesystem::current_path(was);

  EXPECT_FALSE(ChangeDirectory((dir.root() / "missing").string(), why));
  EXPECT_FALSE(why.empty());  // the system's text, for the message
}

}  // namespace
}  // namespace q4t::testing
