// The file system on POSIX: Windows-style names in the settings file's code page, found as
// UTF-8 names ignoring letter case (NativeNames). Files are put in place by rename or link so
// that no reader sees half a file; durability comes from one Barrier() for many files, since
// an fsync per file would dominate a run over many users.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>

#include "platform/posix/fd_io.h"
#include "platform/posix/native_names.h"
#include "platform/system_file_system.h"
#include "platform/text.h"

namespace q4t {

namespace {

using posix::ErrnoError;
using posix::Fd;
using posix::NativeName;

// Errors of open(O_TMPFILE) and of linking through /proc that mean this kernel, file system or
// process cannot make a file without a name and name it later: kernels before O_TMPFILE read it
// as O_DIRECTORY (EISDIR), file systems without it answer EOPNOTSUPP, and without /proc the
// link finds nothing to link (ENOENT).
bool MeansNoUnnamedFiles(int code) {
  return code == EISDIR || code == EOPNOTSUPP || code == ENOTSUP || code == EINVAL || code == ENOENT ||
         code == ENOSYS;
}

#ifdef O_TMPFILE
// Errors of linkat(AT_EMPTY_PATH) that mean this kernel does not let this process name a file by
// its descriptor (ENOENT is how kernels before 6.10 refuse a process without the capability);
// /proc may still do it. A folder that is gone gives ENOENT too, and /proc then says so.
bool MeansNoLinkByDescriptor(int code) {
  return code == ENOENT || code == EPERM || code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}
#endif

// Errors of renameat2() that mean it cannot rename without replacing here.
bool MeansNoRenameNoReplace(int code) { return code == EINVAL || code == ENOSYS || code == ENOTSUP; }

// Errors of link() that mean the file system cannot give a file a second name here.
bool MeansNoLinks(int code) {
  return code == EPERM || code == EXDEV || code == ENOTSUP || code == EOPNOTSUPP || code == EMLINK ||
         code == ENOSYS;
}

class PosixFileSystem final : public SystemFileSystem {
 public:
  explicit PosixFileSystem(const FileSystemOptions& options)
      : code_page_(options.code_page),
        names_(options.code_page, options.prefix_map, options.rooted_paths_are_local) {}

  bool CanOpenForReading(const std::string& path) override;
  Result<std::string> ReadFile(const std::string& path) override;
  Result<bool> Exists(const std::string& path) override;
  Result<bool> IsFolder(const std::string& path) override;
  Result<bool> ContentEquals(const std::string& path, std::string_view bytes) override;
  Result<std::vector<std::string>> ListFiles(const std::string& folder,
                                             std::vector<std::string>* folders = nullptr) override;
  Status WriteFileReplace(const std::string& path, std::string_view bytes) override;
  Status WriteFileNoReplace(const std::string& path, std::string_view bytes) override;
  Status CopyNoReplace(const std::string& from, const std::string& to) override;
  Result<bool> SameFile(const std::string& a, const std::string& b) override;
  Status RenameReplace(const std::string& from, const std::string& to) override;
  Status RenameNoReplace(const std::string& from, const std::string& to) override;
  Status Barrier(const std::string& folder) override;

 private:
  Result<bool> HardLinkNoReplace(const std::string& existing, const std::string& link) override;

  Result<NativeName> FindExisting(const std::string& path, const char* operation);
  // `creating`: the name is to be created without replacing, so NativeNames::FindToCreate.
  Result<NativeName> FindNew(const std::string& path, const char* operation, bool creating = false);
  // Opens an existing regular file for reading.
  Result<int> OpenFile(const NativeName& file, const std::string& path, const char* operation,
                       struct stat& st);
  // Creates `target`, which did not exist when it was looked up, with what `fill` writes to a
  // descriptor (0 or an errno), never replacing a file that took the name meanwhile (Exists).
  // Where the file system has them, an unnamed file (O_TMPFILE) is filled and then linked to
  // its name: the name appears only with the whole content, with no temporary name to rename
  // or clean up. Elsewhere a temporary file is renamed without replacing.
  Status CreateNoReplace(const NativeName& target, const std::string& path, mode_t mode,
                         const char* operation, const std::function<int(int)>& fill);
  // Gives the unnamed file open as `fd` the name `target` unless that name is taken: 0 or an
  // errno. By the descriptor itself where the kernel lets the process that opened the file do
  // that (Linux 6.10 on; before, only with CAP_DAC_READ_SEARCH): it spares the kernel a walk
  // through /proc for every file. Elsewhere through /proc/self/fd.
  int LinkUnnamed(int fd, const std::string& target);
  // Gives the finished temporary file the target's name unless that name is taken.
  Status PlaceNoReplace(const std::string& temp, const NativeName& target, const std::string& path,
                        const char* operation);
  void Wrote(const NativeName& file, const std::string& path);

  unsigned code_page_;
  posix::NativeNames names_;
  // Folders changed since the last Barrier(), with a path in each for messages.
  std::map<std::string, std::string> unsynced_;
  // Folders where unnamed files turned out not to work: asked once, not once per file.
  std::unordered_set<std::string> no_unnamed_files_;
  // Whether linkat(AT_EMPTY_PATH) may still work here: asked once, not once per file.
  bool link_by_descriptor_ = true;
  std::string temp_leaf_;  // the temporary name of the file being created, its buffer kept
};

Result<NativeName> PosixFileSystem::FindExisting(const std::string& path, const char* operation) {
  auto name = names_.Find(path, operation);
  if (name && !name->exists) return ErrnoError(ENOENT, operation, path);
  return name;
}

Result<NativeName> PosixFileSystem::FindNew(const std::string& path, const char* operation, bool creating) {
  auto name = creating ? names_.FindToCreate(path, operation) : names_.Find(path, operation);
  if (name && !name->folder_exists) {
    Error e = ErrnoError(ENOENT, operation, path);
    e.detail.clear();
    e.cause = Error::Cause::FolderMissing;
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

Result<bool> PosixFileSystem::IsFolder(const std::string& path) {
  auto name = names_.FindToCreate(path, "look up");
  if (!name) return name.error();
  if (!name->exists) return false;
  struct stat st;
  if (::stat(name->path.c_str(), &st) != 0)
    return errno == ENOENT ? Result<bool>(false) : ErrnoError(errno, "look up", path);
  return S_ISDIR(st.st_mode);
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

Result<std::vector<std::string>> PosixFileSystem::ListFiles(const std::string& folder,
                                                            std::vector<std::string>* folders) {
  auto found = FindExisting(folder.empty() ? std::string(".") : folder, "list");
  if (!found) return found.error();
  DIR* dir = ::opendir(found->path.c_str());
  if (!dir) return ErrnoError(errno, "list", folder);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    // The entry's type comes with it on most file systems; a link (followed, as open follows
    // it) or an entry of unknown type is asked about.
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type != DT_REG && !is_folder) {
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      struct stat st;
      const std::string native = found->path + "/" + entry->d_name;
      if (::stat(native.c_str(), &st) != 0) continue;
      is_folder = S_ISDIR(st.st_mode);
      if (!is_folder && !S_ISREG(st.st_mode)) continue;
    }
    if (is_folder &&
        (!folders || std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0))
      continue;
    const std::string_view utf8 = entry->d_name;
    auto wide =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })
            ? Result<std::u16string>(std::u16string(utf8.begin(), utf8.end()))
            : Utf8ToUtf16(utf8);
    auto name = wide ? Utf16ToAnsi(*wide, code_page_) : Result<std::string>(wide.error());
    if (name) (is_folder ? *folders : names).push_back(std::move(*name));
  }
  ::closedir(dir);
  return names;
}

Result<bool> PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  for (auto [path, st] : {std::pair{&a, &first}, std::pair{&b, &second}}) {
    auto name = names_.Find(*path, "compare");
    if (!name) return name.error();
    if (!name->exists) return false;
    if (::stat(name->path.c_str(), st) != 0) {
      if (errno == ENOENT) return false;
      return ErrnoError(errno, "compare", *path);
    }
  }
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Status PosixFileSystem::WriteFileReplace(const std::string& path, std::string_view bytes) {
  auto target = FindNew(path, "write");
  if (!target) return target.error();
  const std::string temp = target->path + kTempSuffix;
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.valid()) return ErrnoError(errno, "create", path + kTempSuffix);
  struct stat st;
  if (target->exists && ::stat(target->path.c_str(), &st) == 0) ::fchmod(fd.get(), st.st_mode & 07777);

  int e = posix::WriteAll(fd.get(), bytes);
  // The file it replaces is gone once the rename is made: what takes its place is on disk first.
  if (e == 0 && target->exists && ::fdatasync(fd.get()) != 0) e = errno;
  if (e == 0) e = fd.Close();
  if (e == 0 && ::rename(temp.c_str(), target->path.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    return ErrnoError(e, "write", path);
  }
  Wrote(*target, path);
  return Status::Ok();
}

Status PosixFileSystem::WriteFileNoReplace(const std::string& path, std::string_view bytes) {
  auto target = FindNew(path, "write", true);
  if (!target) return target.error();
  if (target->exists) return ErrnoError(EEXIST, "write", path);
  return CreateNoReplace(*target, path, 0666, "write",
                         [bytes](int fd) { return posix::WriteAll(fd, bytes); });
}

Status PosixFileSystem::CreateNoReplace(const NativeName& target, const std::string& path, mode_t mode,
                                        const char* operation, const std::function<int(int)>& fill) {
#ifdef O_TMPFILE
  if (!no_unnamed_files_.contains(target.folder)) {
    Fd fd(::open(target.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    int e = fd.valid() ? 0 : errno;
    if (e == 0) e = fill(fd.get());
    if (e == 0) e = LinkUnnamed(fd.get(), target.path);
    if (e == 0) e = fd.Close();
    if (e == 0) {
      Wrote(target, path);
      // What an interrupted run that had to use the temporary name left there goes too.
      temp_leaf_.assign(target.leaf).append(kTempSuffix);
      if (names_.MayHold(target.folder, temp_leaf_) && ::unlink((target.path + kTempSuffix).c_str()) == 0)
        names_.Removed(target.folder, temp_leaf_);
      return Status::Ok();
    }
    if (e == EEXIST) names_.Created(target.folder, target.leaf);  // another program was quicker
    if (!MeansNoUnnamedFiles(e)) return ErrnoError(e, operation, path);
    no_unnamed_files_.insert(target.folder);
  }
#endif
  const std::string temp = target.path + kTempSuffix;
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!fd.valid()) return ErrnoError(errno, "create", path + kTempSuffix);
  int e = fill(fd.get());
  if (e == 0) e = fd.Close();
  if (e != 0) {
    ::unlink(temp.c_str());
    return ErrnoError(e, operation, path);
  }
  Status placed = PlaceNoReplace(temp, target, path, operation);
  if (placed) Wrote(target, path);
  return placed;
}

#ifdef O_TMPFILE
int PosixFileSystem::LinkUnnamed(int fd, const std::string& target) {
  // linkat() gives the open file a name and, unlike rename(), never takes one that exists.
  if (link_by_descriptor_) {
    if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (!MeansNoLinkByDescriptor(errno)) return errno;
    link_by_descriptor_ = false;
  }
  if (::linkat(AT_FDCWD, posix::ProcSelfFd(fd).data(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno;
  return 0;
}
#endif

Status PosixFileSystem::PlaceNoReplace(const std::string& temp, const NativeName& target,
                                       const std::string& path, const char* operation) {
  int e = 0;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.path.c_str(), RENAME_NOREPLACE) == 0)
    return Status::Ok();
  e = errno;
  if (!MeansNoRenameNoReplace(e)) {
    ::unlink(temp.c_str());
    return ErrnoError(e, operation, path);
  }
#endif
  // A second name never replaces either; the temporary one goes afterwards.
  e = ::link(temp.c_str(), target.path.c_str()) == 0 ? 0 : errno;
  ::unlink(temp.c_str());
  return e == 0 ? Status::Ok() : Status(ErrnoError(e, operation, path));
}

Status PosixFileSystem::CopyNoReplace(const std::string& from, const std::string& to) {
  auto source = FindExisting(from, "copy");
  if (!source) return source.error();
  auto target = FindNew(to, "copy", true);
  if (!target) return target.error();
  if (target->exists) return ErrnoError(EEXIST, "copy", to);

  struct stat st;
  auto in = OpenFile(*source, from, "copy", st);
  if (!in) return in.error();
  Fd input(*in);
  return CreateNoReplace(*target, to, st.st_mode & 0777, "copy", [&input](int out) {
    if (::lseek(input.get(), 0, SEEK_SET) < 0) return errno;  // a second try starts over
    return posix::CopyAll(input.get(), out);
  });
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

Status PosixFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
  auto source = FindExisting(from, "rename");
  if (!source) return source.error();
  auto target = FindNew(to, "rename", true);
  if (!target) return target.error();
  if (target->exists) return ErrnoError(EEXIST, "rename", to);
  int e = 0;
#ifdef RENAME_NOREPLACE
  e = ::renameat2(AT_FDCWD, source->path.c_str(), AT_FDCWD, target->path.c_str(), RENAME_NOREPLACE) == 0
          ? 0
          : errno;
  if (e == EEXIST) return ErrnoError(e, "rename", to);
  if (e != 0 && !MeansNoRenameNoReplace(e)) return RenameError(ErrnoError(e, "rename", from), to);
  if (e == 0) {
    names_.Removed(source->folder, source->leaf);
    Wrote(*target, to);
    return Status::Ok();
  }
#endif
  // A second name never replaces either; the first goes once the second is there. Where the
  // file system has no links, the name was free a moment ago and a plain rename is all there is.
  e = ::link(source->path.c_str(), target->path.c_str()) == 0 ? 0 : errno;
  if (e == 0) {
    e = ::unlink(source->path.c_str()) == 0 ? 0 : errno;
  } else if (MeansNoLinks(e)) {
    e = ::rename(source->path.c_str(), target->path.c_str()) == 0 ? 0 : errno;
  }
  if (e == EEXIST) return ErrnoError(e, "rename", to);
  if (e != 0) return RenameError(ErrnoError(e, "rename", from), to);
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

// A name becomes UTF-8 on the way to the disk, and the file system counts its bytes.
Status FitsAsFileName(std::string_view path, unsigned code_page) {
  static constexpr NameLimits kLimits{
      .length = [](std::u16string_view text) { return Utf16ToUtf8(text).size(); },
      .last_part = NAME_MAX,
      .whole = PATH_MAX,
      .name_too_long = Error::Cause::NameUtf8Bytes,
      .path_too_long = Error::Cause::PathUtf8Bytes};
  return FitsWithin(path, code_page, kLimits);
}

}  // namespace q4t
