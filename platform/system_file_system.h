// What the file systems of both backends share, written once: a second name is a hard link
// where the file system has links and a copy where it has none; files are written under one
// temporary name; a failed rename names both files.
#pragma once

#include <string>

#include "platform/files.h"

namespace q4t {

class SystemFileSystem : public FileSystem {
 public:
  Status LinkNoReplace(const std::string& existing, const std::string& link) final;

 protected:
  // Where a file is written or copied before it takes its name. A fixed name: a run that died
  // half-way left at most this one file beside the target, and the next run writes over it.
  static constexpr char kTempSuffix[] = ".q4t-tmp";

  // Gives the file `existing` the second name `link` without replacing anything: true when it
  // did, false when this file system cannot link these two names (no links at all, another
  // volume, too many links), an error otherwise (Exists when `link` exists).
  virtual Result<bool> HardLinkNoReplace(const std::string& existing, const std::string& link) = 0;

  // The error of a failed rename of `from` (which `error` names) to `to`.
  static Error RenameError(Error error, const std::string& to);
};

}  // namespace q4t
