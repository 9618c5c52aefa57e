// The generated installation on disk, made afresh for every case.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace q4t::bench {

// root/inst/KumoTaba.ini and root/D/Data/shared.kvt, "D:" being mapped to root/D.
struct Installation {
  std::filesystem::path root;
  std::filesystem::path inst() const { return root / "inst"; }
  std::filesystem::path drive() const { return root / "D"; }
  std::filesystem::path data() const { return root / "D" / "Data"; }

  // The single-user installation with `settings` as its settings file, on the disk.
  Status Reset(const std::string& settings) const;
  // After a conversion: the first `users` per-user files as EditedUserFile has them, on
  // the disk.
  Status EditUsers(int users) const;
  Status Remove() const;
};

// `bytes` as the whole of the file `path`, created or truncated.
Status WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace q4t::bench
