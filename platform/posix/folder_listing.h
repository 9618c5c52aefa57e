// The names of one folder as listed, found by their key ignoring letter case (FoldCaseKey), for
// NativeNames. A run creates one file per user in one folder, so a listing can hold 100,000
// names: they are kept in one buffer, one after the other, and found through a table of eight
// bytes a slot (part of the key's hash and where the name starts), not a node per name.
//
// A slot whose hash matches is confirmed on the name it points at against the key itself (an
// ASCII name byte for byte, any other folded again): two names whose keys merely share a hash
// are never taken for each other, and a name listed is never answered absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace q4t::posix {

class FolderListing {
 public:
  // The name listed under `key` (a folded UTF-16 key of a UTF-8 name), or nullopt.
  std::optional<std::string_view> Find(std::u16string_view key) const;
  bool Contains(std::u16string_view key) const { return Find(key).has_value(); }
  // Lists `name` (UTF-8) under its key, unless a name is listed under that key already; with
  // `keep_smaller`, the smaller of the two names stays listed, so that of two names that differ
  // only in case, the same one is taken every time.
  void Add(std::string_view name, bool keep_smaller = false);
  // The same, for a caller that has the name's key already.
  void Add(std::string_view name, std::u16string_view key, bool keep_smaller = false);
  // Takes the name listed under `key` off the list, if there is one.
  void Erase(std::u16string_view key);

  // Whether a name not found here is absent from the folder: not for a folder that could not be
  // read, or a listing that could not keep every name.
  bool Complete() const { return complete_; }
  void MarkIncomplete() { complete_ = false; }

 private:
  struct Probe {
    std::size_t slot;
    bool found;
  };
  // The slot holding `key`, or the slot where it would be added.
  Probe Locate(std::u16string_view key, std::uint32_t hash) const;
  std::string_view NameAt(std::uint64_t slot) const;
  std::uint32_t HashAt(std::uint64_t slot) const;
  void Grow();

  // Each name as its key's hash (4 bytes), its length (4 bytes) and its bytes. A name taken off
  // the list stays in the buffer: names are taken off rarely (a temporary file, an entry another
  // program removed).
  std::string names_;
  // Empty (0), taken off (kErased), or the top 24 bits of the hash above 40 bits of one more
  // than where the name starts in `names_`. The table is never more than three quarters full.
  std::vector<std::uint64_t> slots_;
  std::size_t used_ = 0;  // slots not empty, taken off ones included
  bool complete_ = true;
};

}  // namespace q4t::posix
