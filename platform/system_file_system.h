// What the file systems of both backends share, written once: a second name is a hard link
// where the file system has links and a copy where it has none; files are written under one
// temporary name; a failed rename names both files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace q4t {

// The limits FitsAsFileName holds a name to, in the backend's units of length.
struct NameLimits {
  std::size_t (*length)(std::u16string_view text);  // the length of a piece of text in units
  std::size_t last_part;                            // the most units the last part may take
  std::size_t whole;                                // the most units the whole path may take
  // Which is too long, in these units: the front end has the words.
  Error::Cause name_too_long;
  Error::Cause path_too_long;
};

// FitsAsFileName with the backend's limits: both backends split the name the same way.
Status FitsWithin(std::string_view path, unsigned code_page, const NameLimits& limits);

class SystemFileSystem : public FileSystem {
 public:
  Status LinkNoReplace(const std::string& existing, const std::string& link) final;

  // Where a file is written or copied before it takes its name. A fixed name: a run that died
  // half-way left at most this one file beside the target, and the next run writes over it.
  // FitsAsFileName counts it in.
  static constexpr char kTempSuffix[] = ".q4t-tmp";

 protected:
  // Gives the file `existing` the second name `link` without replacing anything: true when it
  // did, false when this file system cannot link these two names (no links at all, another
  // volume, too many links), an error otherwise (Exists when `link` exists).
  virtual Result<bool> HardLinkNoReplace(const std::string& existing, const std::string& link) = 0;

  // The error of a failed rename of `from` (which `error` names) to `to`.
  static Error RenameError(Error error, const std::string& to);
};

}  // namespace q4t
