/*
 * Makes, edits and removes the generated installation on disk, each file going out through one raw
 * writer that reports the first failing call. Reset deletes the whole of root before building it
 * again, so nothing of an earlier case is left over. EditUsers only overwrites files in inst, so
 * it has to follow a Reset and a conversion. Both finish with SyncDisk on root, once their last
 * file is closed.
 */
#include "bench/installation.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "bench/generated_installation.h"
#include "bench/timing.h"
#include "conversion/installation_names.h"

namespace q4t::bench {

namespace fs = std::filesystem;

namespace {

Error FolderError(const char* operation, const fs::path& path, const std::error_code& ec) {
  return Error{.kind = Error::Kind::Io,
               .operation = operation,
               .path = path.string(),
               .code = ec.value(),
               .detail = ec.message()};
}

}  // namespace

Status WriteWholeFile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return SystemError("open", path);
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (!written) {
    // Made before the close, which may itself change errno.
    Error e = SystemError("write", path);
    ::close(fd);
    return e;
  }
  // Some file systems report a failed write only at the close, so its result counts too.
  if (::close(fd) != 0) return SystemError("close", path);
  return Status::Ok();
}

Status Installation::Reset(const std::string& settings) const {
  if (Status s = Remove(); !s) return s;
  std::error_code ec;
  for (const fs::path& folder : {inst(), data()})
    if (fs::create_directories(folder, ec); ec) return FolderError("create folder", folder, ec);
  if (Status s = WriteWholeFile((inst() / kSettingsFileName).string(), settings); !s) return s;
  if (Status s = WriteWholeFile((data() / "shared.kvt").string(), DataFile()); !s) return s;
  SyncDisk(root);
  return Status::Ok();
}

Status Installation::EditUsers(int users) const {
  const std::string folder = inst().string() + "/";
  for (int i = 0; i < users; ++i)
    if (Status s = WriteWholeFile(folder + UserId(i) + ".ini", EditedUserFile(i)); !s) return s;
  SyncDisk(root);
  return Status::Ok();
}

Status Installation::Remove() const {
  std::error_code ec;
  // A missing root is no error for remove_all, so Reset also works the first time.
  fs::remove_all(root, ec);
  if (ec) return FolderError("remove", root, ec);
  return Status::Ok();
}

}  // namespace q4t::bench
