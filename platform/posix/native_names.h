// Where a Windows-style name (bytes in the settings file's code page, '\' or '/' between the
// parts, perhaps a drive or a share in front) lives on this file system: the parts converted to
// UTF-8, each found ignoring letter case as Windows would find it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/posix/folder_listing.h"
#include "platform/result.h"

namespace q4t::posix {

struct NativeName {
  std::string path;            // the UTF-8 path, spelled as the entry on disk where one exists
  std::string folder;          // the UTF-8 path of the folder that holds it
  std::string leaf;            // the last part as it is, or will be, on disk
  bool exists = false;         // an entry of this name, in any letter case, exists
  bool folder_exists = false;  // every folder on the way exists
};

class NativeNames {
 public:
  // `prefix_map`: leading "D:" or "\\server\share" (any letter case, either separator) to a
  // local folder, given as a native path and used as it is.
  // `rooted_paths_are_local`: as FileSystemOptions has it.
  NativeNames(unsigned code_page, std::vector<std::pair<std::string, std::string>> prefix_map,
              bool rooted_paths_are_local = true);

  // NotFound for a drive or share that no prefix maps; Encoding for a part the code page
  // cannot decode; Invalid when the code page itself is unknown.
  Result<NativeName> Find(const std::string& path, const char* operation);
  // Find for a name about to be created without replacing: once the folder has been listed,
  // its listing answers for a name it does not hold, without asking the disk (a run creates
  // thousands of new files in one folder). A name another program made since the listing is
  // not seen here, but it still makes the creation fail rather than be replaced.
  Result<NativeName> FindToCreate(const std::string& path, const char* operation);

  // Whether `folder` may hold an entry `leaf` (UTF-8): false only when a listing of the folder
  // says it does not.
  bool MayHold(const std::string& folder, std::string_view leaf);

  // Keep the remembered folder listings true to what this object itself did.
  void Created(const std::string& folder, std::string_view leaf);
  void Removed(const std::string& folder, std::string_view leaf);

 private:
  struct Start {
    std::string base;       // the folder the rest is relative to; empty for the current one
    std::string_view rest;  // what follows the prefix
  };
  // A name looked up in a folder.
  struct Entry {
    std::string leaf;  // in UTF-8, spelled as on disk where an entry was found
    bool exists;
  };
  // A folder a name was found in lately: a run finds thousands of names spelled with the same
  // few folder parts (the settings folder, the data folder), and the part up to the last
  // separator decides the folder alone.
  struct RecentFolder {
    std::string spelled;               // the path as given, up to and with its last separator
    std::string folder;                // the native folder that part leads to
    FolderListing* listing = nullptr;  // its listing, once there is one
  };
  Result<Start> StartOf(std::string_view path, const char* operation) const;
  // The recent folder whose spelling `path` continues with its last part only, or nullptr.
  const RecentFolder* RecentFolderOf(std::string_view path) const;
  void RememberFolder(std::string_view path, std::string_view leaf, const std::string& folder);
  NativeName NameIn(const std::string& folder, Entry entry) const;
  // The listing of `folder` ("" for the current one), if it has been made.
  FolderListing* ListedIfAny(const std::string& folder);
  // FoldCaseKey of `name` in `code_page`, in a buffer kept for the purpose: an ASCII name, as
  // nearly every name in a run, is folded here without converting or allocating.
  std::u16string_view KeyOf(std::string_view name, unsigned code_page, std::string_view suffix = {});
  Result<std::string> ToUtf8(std::string_view part, const std::string& path, const char* operation) const;
  // The folder that `parts` lead to from `base`, or nullopt when one on the way is missing.
  // A folder once found is remembered: a run touches thousands of files in the same few.
  Result<std::optional<std::string>> FolderOf(const std::string& base,
                                              std::span<const std::string_view> parts,
                                              const std::string& path, const char* operation);
  // `part` in `folder`: as spelled when that exists, else the entry that matches ignoring case.
  Result<NativeName> Find(const std::string& path, const char* operation, bool listing_is_enough);
  Result<Entry> EntryIn(const std::string& folder, std::string_view part, const std::string& path,
                        const char* operation, bool listing_is_enough = false);
  std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view part);
  FolderListing& ListingOf(const std::string& folder);

  unsigned code_page_;
  std::optional<CodePage> byte_rules_;  // nullopt when the code page is not supported
  std::vector<std::pair<std::string, std::string>> prefix_map_;
  bool rooted_paths_are_local_;
  std::unordered_map<std::string, FolderListing> listings_;
  // Folders already found, by their start folder and the parts that lead there.
  std::unordered_map<std::string, std::string> folders_;
  std::size_t longest_prefix_ = 0;  // of the mapped prefixes
  // The few folders found last, the newest first.
  static constexpr std::size_t kRecentFolders = 4;
  std::vector<RecentFolder> recent_folders_;
  std::u16string key_;  // KeyOf's buffer
};

}  // namespace q4t::posix
