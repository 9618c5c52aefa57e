// A file system held in memory, for running whole conversions fast: names are found as
// Windows finds them (either separator, letter case folded by FoldCaseKey as both real back
// ends fold it), every folder exists, and a barrier has nothing to do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace q4t::fuzz {

class MemoryFileSystem : public FileSystem {
 public:
  explicit MemoryFileSystem(const CodePage& code_page) : code_page_(code_page) {}

  struct File {
    std::string name;  // as first written
    std::string bytes;
  };
  std::map<std::u16string, File> files;  // by Key(name)

  void Put(const std::string& name, std::string bytes) { files[Key(name)] = {name, std::move(bytes)}; }
  const std::string* Get(const std::string& name) const {
    auto it = files.find(Key(name));
    return it == files.end() ? nullptr : &it->second.bytes;
  }

  bool CanOpenForReading(const std::string& p) override { return Get(p) != nullptr; }
  Result<std::string> ReadFile(const std::string& p) override {
    if (const std::string* bytes = Get(p)) return *bytes;
    return Missing("read", p);
  }
  Result<bool> Exists(const std::string& p) override { return Get(p) != nullptr; }
  Result<bool> IsFolder(const std::string&) override { return false; }  // it holds files only
  Result<bool> ContentEquals(const std::string& p, std::string_view b) override {
    if (const std::string* bytes = Get(p)) return *bytes == b;
    return Missing("compare", p);
  }
  Result<std::vector<std::string>> ListFiles(const std::string& folder,
                                             std::vector<std::string>* = nullptr) override {
    std::vector<std::string> names;
    const std::u16string key = Key(folder);
    for (const auto& [file_key, file] : files) {
      std::size_t cut = FindLastSeparator(file.name, code_page_);
      std::string dir = cut == std::string::npos ? "" : file.name.substr(0, cut + 1);
      if (Key(dir) == key) names.push_back(file.name.substr(dir.size()));
    }
    return names;
  }
  Result<bool> SameFile(const std::string& a, const std::string& b) override {
    return Get(a) != nullptr && Key(a) == Key(b);  // no links: one file has one name
  }
  Status WriteFileReplace(const std::string& p, std::string_view b) override {
    auto [it, fresh] = files.try_emplace(Key(p), File{p, ""});
    it->second.bytes = std::string(b);
    return Status::Ok();
  }
  Status WriteFileNoReplace(const std::string& p, std::string_view b) override {
    if (Get(p))
      return Error{.kind = Error::Kind::Exists, .operation = "create", .path = p, .detail = "exists"};
    Put(p, std::string(b));
    return Status::Ok();
  }
  Status CopyNoReplace(const std::string& from, const std::string& to) override {
    const std::string* bytes = Get(from);
    if (!bytes) return Missing("copy", from);
    if (Get(to))
      return Error{.kind = Error::Kind::Exists, .operation = "copy", .path = to, .detail = "exists"};
    Put(to, *bytes);
    return Status::Ok();
  }
  Status LinkNoReplace(const std::string& existing, const std::string& link) override {
    return CopyNoReplace(existing, link);  // no later write changes a file in place
  }
  Status RenameReplace(const std::string& from, const std::string& to) override {
    auto it = files.find(Key(from));
    if (it == files.end()) return Missing("rename", from);
    std::string bytes = std::move(it->second.bytes);
    files.erase(it);
    Put(to, std::move(bytes));
    return Status::Ok();
  }
  Status RenameNoReplace(const std::string& from, const std::string& to) override {
    if (Get(to))
      return Error{.kind = Error::Kind::Exists, .operation = "rename", .path = to, .detail = "exists"};
    return RenameReplace(from, to);
  }
  Status Barrier(const std::string&) override { return Status::Ok(); }

 private:
  // Either separator, then the letter case folded as the real back ends fold it.
  std::u16string Key(const std::string& name) const {
    std::string path = name;
    for (std::size_t i = 0; i < path.size(); i += code_page_.CharLength(path, i))
      if (path[i] == '/') path[i] = '\\';
    return FoldCaseKey(path, code_page_.id());
  }
  static Error Missing(const char* operation, const std::string& path) {
    return Error{.kind = Error::Kind::NotFound, .operation = operation, .path = path, .detail = "not found"};
  }

  CodePage code_page_;
};

}  // namespace q4t::fuzz
