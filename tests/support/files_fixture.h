// A temporary folder and the system file system over it. Paths are handed to the file system
// Windows-style (backslashes, names in code page 932) on every platform; the folder is
// prepared and checked with std::filesystem, which sees the names as the system stores them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace q4t::testing {

// Shift-JIS names and their UTF-8 spelling on disk.
inline const std::string kYamadaIni = "\x8e\x52\x93\x63.ini";  // 山田.ini
inline const std::string kSoHyoIni = "\x83\x5c\x95\x5c.ini";   // ソ表.ini, both second bytes 0x5C
inline const std::string kHyo = "\x95\x5c";                    // 表

inline std::string Utf8(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

class FilesTest : public ::testing::Test {
 protected:
  // Replaces the file system with one made with other options.
  void Reopen(const FileSystemOptions& options) { fs_ = OpenSystemFileSystem(options); }

  // The Windows-style path of `name` (which may hold backslashes) in the folder.
  std::string At(const std::string& name) const { return folder_.root().string() + "\\" + name; }
  // The on-disk path of `utf8_name` (generic separators) in the folder.
  std::filesystem::path Disk(const std::string& utf8_name) const {
    return folder_.root() / std::filesystem::path(std::u8string(utf8_name.begin(), utf8_name.end()));
  }
  void Put(const std::string& utf8_name, const std::string& bytes) const {
    std::filesystem::create_directories(Disk(utf8_name).parent_path());
    std::ofstream(Disk(utf8_name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& utf8_name) const {
    std::ifstream in(Disk(utf8_name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every name directly in `utf8_folder`, as stored on disk.
  std::set<std::string> Names(const std::string& utf8_folder = "") const {
    std::set<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(utf8_folder.empty() ? folder_.root() : Disk(utf8_folder)))
      names.insert(Utf8(e.path().filename()));
    return names;
  }

  // Every file below the folder with its bytes, by generic UTF-8 path.
  std::map<std::string, std::string> AllFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder_.root())) {
      if (!e.is_regular_file()) continue;
      const std::u8string relative = e.path().lexically_relative(folder_.root()).generic_u8string();
      const std::string name(relative.begin(), relative.end());
      files[name] = Get(name);
    }
    return files;
  }
  void Clear() const {
    for (const auto& e : std::filesystem::directory_iterator(folder_.root()))
      std::filesystem::remove_all(e.path());
  }

  TempFolder folder_;
  std::unique_ptr<FileSystem> fs_ = OpenSystemFileSystem({932, {}});
};

}  // namespace q4t::testing
