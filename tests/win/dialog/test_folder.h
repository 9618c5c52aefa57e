// Folders and files for the dialog tests, through the W functions so that names with
// Japanese characters work whatever the driver's own code page. Settings file contents are
// written as the bytes KumoTaba would write: code page 932.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dialog_test {

// UTF-8 (the tests' source text) to UTF-16 and to code page 932.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
std::string Sjis(const std::wstring& wide);

// A fresh folder under the temporary folder, removed with everything in it on destruction.
class TempFolder {
 public:
  // `name` becomes part of the folder's name (it may hold Japanese characters).
  explicit TempFolder(const std::wstring& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);
bool MakeFolder(const std::wstring& path);
bool CopyInto(const std::wstring& from, const std::wstring& to);

// Every file below `folder` (names relative to it, folders end with a backslash) with its bytes;
// files over 4 KiB by their size and a hash, so that a failure message stays readable.
using FolderContents = std::map<std::wstring, std::string>;
FolderContents Snapshot(const std::wstring& folder);

// A profile file as the system's own profile functions read it: section -> key -> value, in
// code page 932 bytes.
using ProfileView = std::map<std::string, std::map<std::string, std::string>>;
ProfileView ReadProfile(const std::wstring& path);

}  // namespace dialog_test
