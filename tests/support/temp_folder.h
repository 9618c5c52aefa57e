// A real folder under the system's temporary directory, removed with everything in it when
// the test ends; plain byte-exact file helpers for preparing and checking it.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace q4t::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    root_ =
        std::filesystem::temp_directory_path() / ("q4t-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The path of `name` inside the folder, as the core takes it (native separators, ASCII root).
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(root_ / name); }

  // Every file below the folder, by relative generic path, with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
      if (e.is_regular_file())
        files[e.path().lexically_relative(root_).generic_string()] =
            Read(e.path().lexically_relative(root_).string());
    return files;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace q4t::testing
