// Which user IDs can safely become file names. A user ID is the stem of two files; one that
// names a device, leaves the folder or collides with another user's file is not converted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "conversion/outcomes.h"
#include "platform/code_page.h"

namespace q4t {

// Why `id` can never be a file name stem, or nullopt when it can. Duplicates are the caller's
// affair, since they depend on the IDs before it.
std::optional<SkipReason> UnsafeIdReason(std::string_view id, const CodePage& code_page);

// The users of a settings file, told apart as Windows tells their file names apart: ignoring
// letter case (FoldCaseKey). Of the IDs equal ignoring case, the one whose section comes first
// in the file is the user (Windows reads that section under either spelling), and it becomes a
// file name once. A conversion and a revert ask the same question, so that a revert knows which
// IDs the conversion took for duplicates.
class IdsIgnoringCase {
 public:
  // `in_file`: the file's IDs in the file's order; it must outlive this object. One entry of 16
  // bytes an ID, sorted by the folded ID's hash, instead of a hash node holding the key: a
  // settings file can list 100,000 users.
  IdsIgnoringCase(const std::vector<std::string>& in_file, const CodePage& code_page);

  // Whether `id` is its user's first spelling in the file and no ID equal to it ignoring case
  // was taken before; if so, it takes that user. An ID the file does not hold (a front end's
  // entry, a per-user file's) is the first spelling of its own.
  bool Take(const std::string& id);

 private:
  struct Entry {
    std::uint64_t hash;
    std::uint32_t index;  // in `in_file_`
    bool taken = false;
  };
  struct NotInFile {
    std::string first;
    bool taken = false;
  };

  const std::vector<std::string>& in_file_;
  unsigned code_page_;
  std::vector<Entry> entries_;
  std::unordered_map<std::u16string, NotInFile> not_in_file_;
};

}  // namespace q4t
