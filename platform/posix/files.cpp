// The file system on POSIX: Windows-style names in the settings file's code page, found as
// UTF-8 names ignoring letter case (NativeNames). Files are put in place by rename or link so
// that no reader sees half a file; durability comes from one Barrier() for many files, since
// an fsync per file would dominate a run over many users.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <set>

#include "platform/posix/fd_io.h"
#include "platform/posix/native_names.h"
#include "platform/system_file_system.h"

namespace q4t {

namespace {

using posix::ErrnoError;
using posix::Fd;
using posix::NativeName;

// Errors of link() that mean the file system cannot give a file a second name here.
bool MeansNoLinks(int code) {
  return code == EPERM || code == EXDEV || code == ENOTSUP || code == EOPNOTSUPP || code == EMLINK ||
         code == ENOSYS;
}

class PosixFileSystem final : public SystemFileSystem {
 public:
  explicit PosixFileSystem(const FileSystemOptions& options)
      : names_(options.code_page, options.prefix_map) {}

  bool CanOpenForReading(const std::string& path) override;
  Result<std::string> ReadFile(const std::string& path) override;
  Result<bool> Exists(const std::string& path) override;
  Result<bool> ContentEquals(const std::string& path, std::string_view bytes) override;
  Status WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  Status CopyNoReplace(const std::string& from, const std::string& to) override;
  Status RenameReplace(const std::string& from, const std::string& to) override;
  Status Barrier(const std::string& folder) override;

 private:
  Result<bool> HardLinkNoReplace(const std::string& existing, const std::string& link) override;

  Result<NativeName> FindExisting(const std::string& path, const char* operation);
  Result<NativeName> FindNew(const std::string& path, const char* operation);
  // Opens an existing regular file for reading.
  Result<int> OpenFile(const NativeName& file, const std::string& path, const char* operation,
                       struct stat& st);
  // Gives the finished temporary file the target's name unless that name is taken.
  Status PlaceNoReplace(const std::string& temp, const NativeName& target, const std::string& path);
  void Wrote(const NativeName& file, const std::string& path);

  posix::NativeNames names_;
  // Folders changed since the last Barrier(), with a path in each for messages.
  std::map<std::string, std::string> unsynced_;
};

Result<NativeName> PosixFileSystem::FindExisting(const std::string& path, const char* operation) {
  auto name = names_.Find(path, operation);
  if (name && !name->exists) return ErrnoError(ENOENT, operation, path);
  return name;
}

Result<NativeName> PosixFileSystem::FindNew(const std::string& path, const char* operation) {
  auto name = names_.Find(path, operation);
  if (name && !name->folder_exists) {
    Error e = ErrnoError(ENOENT, operation, path);
    e.detail = "the folder does not exist";
    return e;
  }
  return name;
}

Result<int> PosixFileSystem::OpenFile(const NativeName& file, const std::string& path, const char* operation,
                                      struct stat& st) {
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrnoError(errno, operation, path);
  int code = 0;
  if (::fstat(fd, &st) != 0)
    code = errno;
  else if (!S_ISREG(st.st_mode))
    code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (code == 0) return fd;
  ::close(fd);
  return ErrnoError(code, operation, path);
}

void PosixFileSystem::Wrote(const NativeName& file, const std::string& path) {
  names_.Created(file.folder, file.leaf);
  unsynced_.try_emplace(file.folder, path);
}

bool PosixFileSystem::CanOpenForReading(const std::string& path) {
  auto file = names_.Find(path, "open");
  if (!file || !file->exists) return false;
  struct stat st;
  auto fd = OpenFile(*file, path, "open", st);
  if (fd) ::close(*fd);
  return fd.ok();
}

Result<std::string> PosixFileSystem::ReadFile(const std::string& path) {
  auto file = FindExisting(path, "read");
  if (!file) return file.error();
  struct stat st;
  auto fd = OpenFile(*file, path, "read", st);
  if (!fd) return fd.error();
  Fd owner(*fd);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  if (int e = posix::ReadAll(owner.get(), bytes)) return ErrnoError(e, "read", path);
  return bytes;
}

Result<bool> PosixFileSystem::Exists(const std::string& path) {
  auto name = names_.Find(path, "look up");
  if (!name) return name.error();
  return name->exists;
}

Result<bool> PosixFileSystem::ContentEquals(const std::string& path, std::string_view bytes) {
  auto file = FindExisting(path, "compare");
  if (!file) return file.error();
  struct stat st;
  auto fd = OpenFile(*file, path, "compare", st);
  if (!fd) return fd.error();
  Fd owner(*fd);
  if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
  bool equal = false;
  if (int e = posix::CompareAll(owner.get(), bytes, equal)) return ErrnoError(e, "compare", path);
  return equal;
}

Status PosixFileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  auto target = FindNew(path, "write");
  if (!target) return target.error();
  const std::string temp = target->path + kTempSuffix;
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.valid()) return ErrnoError(errno, "create", path + kTempSuffix);
  struct stat st;
  if (target->exists && ::stat(target->path.c_str(), &st) == 0) ::fchmod(fd.get(), st.st_mode & 07777);

  int e = posix::WriteAll(fd.get(), bytes);
  if (e == 0) e = fd.Close();
  if (e == 0 && ::rename(temp.c_str(), target->path.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    return ErrnoError(e, "write", path);
  }
  Wrote(*target, path);
  return Status::Ok();
}

Status PosixFileSystem::PlaceNoReplace(const std::string& temp, const NativeName& target,
                                       const std::string& path) {
  if (::link(temp.c_str(), target.path.c_str()) == 0) return Status::Ok();
  int e = errno;
#ifdef RENAME_NOREPLACE
  if (MeansNoLinks(e)) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.path.c_str(), RENAME_NOREPLACE) == 0)
      return Status::Ok();
    e = errno;
  }
#endif
  return ErrnoError(e, "copy", path);
}

Status PosixFileSystem::CopyNoReplace(const std::string& from, const std::string& to) {
  auto source = FindExisting(from, "copy");
  if (!source) return source.error();
  auto target = FindNew(to, "copy");
  if (!target) return target.error();
  if (target->exists) return ErrnoError(EEXIST, "copy", to);

  struct stat st;
  auto in = OpenFile(*source, from, "copy", st);
  if (!in) return in.error();
  Fd input(*in);
  const std::string temp = target->path + kTempSuffix;
  Fd output(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777));
  if (!output.valid()) return ErrnoError(errno, "create", to + kTempSuffix);

  int e = posix::CopyAll(input.get(), output.get());
  if (e == 0) e = output.Close();
  Status placed = e == 0 ? PlaceNoReplace(temp, *target, to) : Status(ErrnoError(e, "copy", to));
  ::unlink(temp.c_str());
  if (placed) Wrote(*target, to);
  return placed;
}

Result<bool> PosixFileSystem::HardLinkNoReplace(const std::string& existing, const std::string& link) {
  auto source = FindExisting(existing, "link");
  if (!source) return source.error();
  auto target = FindNew(link, "link");
  if (!target) return target.error();
  if (target->exists) return ErrnoError(EEXIST, "link", link);

  if (::link(source->path.c_str(), target->path.c_str()) == 0) {
    Wrote(*target, link);
    return true;
  }
  const int e = errno;
  if (MeansNoLinks(e)) return false;
  return ErrnoError(e, "link", link);
}

Status PosixFileSystem::RenameReplace(const std::string& from, const std::string& to) {
  auto source = FindExisting(from, "rename");
  if (!source) return source.error();
  auto target = FindNew(to, "rename");
  if (!target) return target.error();
  if (::rename(source->path.c_str(), target->path.c_str()) != 0) {
    return RenameError(ErrnoError(errno, "rename", from), to);
  }
  names_.Removed(source->folder, source->leaf);
  Wrote(*target, to);
  return Status::Ok();
}

Status PosixFileSystem::Barrier(const std::string& folder) {
  auto named = FindExisting(folder, "sync");
  if (!named) return named.error();
  unsynced_.try_emplace(named->path, folder);

  std::set<dev_t> synced_devices;
  for (auto it = unsynced_.begin(); it != unsynced_.end(); it = unsynced_.erase(it)) {
    const auto& [native, path] = *it;
    Fd fd(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return ErrnoError(errno, "sync", path);
      // One syncfs per file system writes out every file written there; the folder's own fsync
      // makes its new names durable where syncfs alone would not promise it.
#ifdef __linux__
    if (synced_devices.insert(st.st_dev).second && ::syncfs(fd.get()) != 0)
      return ErrnoError(errno, "sync", path);
#else
    if (synced_devices.insert(st.st_dev).second) ::sync();
#endif
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return ErrnoError(errno, "sync", path);
  }
  return Status::Ok();
}

}  // namespace

std::unique_ptr<FileSystem> OpenSystemFileSystem(const FileSystemOptions& options) {
  return std::make_unique<PosixFileSystem>(options);
}

}  // namespace q4t
