// Every seed and every input that ever broke a property, run through a fuzz target as a normal
// test, in every build: a finding stays fixed. The folders to read come as arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace q4t::fuzz {

namespace {
struct Broken {};
std::vector<std::string> g_folders;
}  // namespace

void Failed(const char* expression, const char* file, int line, const std::string& detail) {
  ADD_FAILURE_AT(file, line) << "property broken: " << expression << "\n  " << detail;
  throw Broken{};
}

namespace {

TEST(FuzzReplay, EverySavedInputKeepsEveryProperty) {
  int inputs = 0;
  for (const std::string& folder : g_folders) {
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string input = bytes.str();
      SCOPED_TRACE(entry.path().string());
      try {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      } catch (const Broken&) {
      }
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace q4t::fuzz

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) q4t::fuzz::g_folders.push_back(argv[i]);
  return RUN_ALL_TESTS();
}
