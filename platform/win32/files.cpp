// The file system on Windows: the kernel32 A functions on the names as given. Windows has no
// barrier for a whole volume that a user may call, so every file written is flushed by itself
// (FlushFileBuffers). A file that replaces another is flushed before it takes the name, as the
// old content is gone with the move. New files are not flushed one after another as they are
// written: Barrier() flushes all of them from a few threads at once, which lets the disk take
// many flushes in one go.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/system_file_system.h"
#include "platform/text.h"
#include "platform/win32/win_error.h"

namespace q4t {

namespace {

using win32::Handle;
using win32::LastError;
using win32::SystemError;

constexpr DWORD kChunk = 64 * 1024;

HANDLE OpenShared(const std::string& name) {
  return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Missing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_BAD_NETPATH ||
         code == ERROR_BAD_NET_NAME || code == ERROR_INVALID_DRIVE;
}

// Errors of CreateHardLinkA that mean the volume cannot give a file a second name.
bool MeansNoLinks(DWORD code) {
  return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED || code == ERROR_NOT_SAME_DEVICE ||
         code == ERROR_CALL_NOT_IMPLEMENTED || code == ERROR_TOO_MANY_LINKS;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
    if (!::WriteFile(h, bytes.data(), n, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Removes a temporary file of ours, read-only or not, keeping the error that led here.
void RemoveTemp(const std::string& temp) {
  const DWORD error = GetLastError();
  SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(temp.c_str());
  SetLastError(error);
}

// Puts a finished file on disk. CopyFileA carries the source's attributes over, so a copy of a
// read-only file is writable only for the moment of the flush. 0 or the error.
DWORD FlushFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  const bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (read_only && !SetFileAttributesA(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
    return GetLastError();
  Handle h(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const DWORD error = h.valid() && FlushFileBuffers(h.get()) && h.Close() ? 0 : GetLastError();
  if (read_only) SetFileAttributesA(name.c_str(), attributes);
  return error;
}

// How many names (hard links) the file `name` has; 0 when that cannot be found.
DWORD NamesOf(const std::string& name) {
  Handle h(CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return h.valid() && GetFileInformationByHandle(h.get(), &info) ? info.nNumberOfLinks : 0;
}

// How many flushes are in flight at once: enough for the disk to take them together.
constexpr unsigned kFlushThreads = 4;

class Win32FileSystem final : public SystemFileSystem {
 public:
  explicit Win32FileSystem(const FileSystemOptions& options) : code_page_(options.code_page) {}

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

  // The name as the A functions read it, in the process's ANSI code page.
  Result<std::string> Name(const std::string& path, const char* operation) const;
  Status CopyToTemp(const std::string& from, const std::string& to, const std::string& temp);
  // Writes `bytes` under the temporary name and moves it to `name` with `move_flags`; flushed
  // before the move when `flush_first`, else at the next Barrier().
  Status WriteAndMove(const std::string& path, const std::string& name, std::string_view bytes,
                      DWORD move_flags, bool flush_first);

  unsigned code_page_;
  // Files written or copied since the last Barrier(), by their names and the paths as given.
  std::vector<std::pair<std::string, std::string>> unflushed_;
};

Result<std::string> Win32FileSystem::Name(const std::string& path, const char* operation) const {
  if (code_page_ == GetACP()) return path;
  auto wide = AnsiToUtf16(path, code_page_);
  auto ansi = wide ? Utf16ToAnsi(*wide, GetACP()) : Result<std::string>(wide.error());
  if (!ansi)
    return Error{.kind = Error::Kind::Encoding,
                 .operation = operation,
                 .path = path,
                 .cause = Error::Cause::NoFormInCodePage,
                 .code_page = GetACP()};
  return ansi;
}

bool Win32FileSystem::CanOpenForReading(const std::string& path) {
  auto name = Name(path, "open");
  if (!name) return false;
  HANDLE h = CreateFileA(name->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

Result<std::string> Win32FileSystem::ReadFile(const std::string& path) {
  auto name = Name(path, "read");
  if (!name) return name.error();
  Handle h(OpenShared(*name));
  LARGE_INTEGER size;
  if (!h.valid() || !GetFileSizeEx(h.get(), &size)) return LastError("read", path);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  std::vector<char> buffer(kChunk);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(h.get(), buffer.data(), kChunk, &got, nullptr)) return LastError("read", path);
    if (got == 0) return bytes;
    bytes.append(buffer.data(), got);
  }
}

Result<bool> Win32FileSystem::Exists(const std::string& path) {
  auto name = Name(path, "look up");
  if (!name) return name.error();
  if (GetFileAttributesA(name->c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD code = GetLastError();
  if (Missing(code)) return false;
  return SystemError(code, "look up", path);
}

Result<bool> Win32FileSystem::IsFolder(const std::string& path) {
  auto name = Name(path, "look up");
  if (!name) return name.error();
  const DWORD attributes = GetFileAttributesA(name->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const DWORD code = GetLastError();
  if (Missing(code)) return false;
  return SystemError(code, "look up", path);
}

Result<bool> Win32FileSystem::ContentEquals(const std::string& path, std::string_view bytes) {
  auto name = Name(path, "compare");
  if (!name) return name.error();
  Handle h(OpenShared(*name));
  LARGE_INTEGER size;
  if (!h.valid() || !GetFileSizeEx(h.get(), &size)) return LastError("compare", path);
  if (static_cast<unsigned long long>(size.QuadPart) != bytes.size()) return false;
  std::vector<char> buffer(kChunk);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(h.get(), buffer.data(), kChunk, &got, nullptr)) return LastError("compare", path);
    if (got == 0) return bytes.empty();
    if (got > bytes.size() || std::memcmp(buffer.data(), bytes.data(), got) != 0) return false;
    bytes.remove_prefix(got);
  }
}

Result<std::vector<std::string>> Win32FileSystem::ListFiles(const std::string& folder,
                                                            std::vector<std::string>* folders) {
  auto name = Name(folder + "*", "list");
  if (!name) return name.error();
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(name->c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return names;  // an empty folder (no "." in a root)
    return SystemError(code, "list", folder);
  }
  do {
    const bool is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (is_folder &&
        (!folders || std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0))
      continue;
    // '?' stands in for a character the system's code page cannot spell.
    std::string leaf = found.cFileName;
    if (leaf.find('?') != std::string::npos) continue;
    if (code_page_ != GetACP()) {
      auto wide = AnsiToUtf16(leaf, GetACP());
      auto ours = wide ? Utf16ToAnsi(*wide, code_page_) : Result<std::string>(wide.error());
      if (!ours) continue;
      leaf = std::move(*ours);
    }
    (is_folder ? *folders : names).push_back(std::move(leaf));
  } while (FindNextFileA(find, &found));
  const DWORD code = GetLastError();
  FindClose(find);
  if (code != ERROR_NO_MORE_FILES) return SystemError(code, "list", folder);
  return names;
}

Result<bool> Win32FileSystem::SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::string* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    auto name = Name(*paths[i], "compare");
    if (!name) return name.error();
    // No access asked for: the file's identity only, whoever holds it open.
    Handle h(CreateFileA(name->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) {
      const DWORD code = GetLastError();
      if (Missing(code)) return false;
      return SystemError(code, "compare", *paths[i]);
    }
    if (!GetFileInformationByHandle(h.get(), &info[i])) return LastError("compare", *paths[i]);
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

Status Win32FileSystem::WriteFileReplace(const std::string& path, std::string_view bytes) {
  auto name = Name(path, "write");
  if (!name) return name.error();
  // The file it replaces is gone once the move is made: what takes its place is on disk first.
  return WriteAndMove(path, *name, bytes, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, true);
}

Status Win32FileSystem::WriteFileNoReplace(const std::string& path, std::string_view bytes) {
  auto name = Name(path, "write");
  if (!name) return name.error();
  // Without MOVEFILE_REPLACE_EXISTING the move fails on a file of that name, in any case.
  return WriteAndMove(path, *name, bytes, MOVEFILE_WRITE_THROUGH, false);
}

Status Win32FileSystem::WriteAndMove(const std::string& path, const std::string& name, std::string_view bytes,
                                     DWORD move_flags, bool flush_first) {
  const std::string temp = name + kTempSuffix;
  Handle h(
      CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return LastError("write", path);
  const bool written = WriteAll(h.get(), bytes) && (!flush_first || FlushFileBuffers(h.get())) && h.Close() &&
                       MoveFileExA(temp.c_str(), name.c_str(), move_flags);
  if (written) {
    if (!flush_first) unflushed_.emplace_back(name, path);
    return Status::Ok();
  }
  const DWORD code = GetLastError();
  h.Close();
  RemoveTemp(temp);
  return SystemError(code, "write", path);
}

namespace {

// The files of one barrier, taken one at a time by every thread that flushes.
struct FlushQueue {
  const std::vector<std::pair<std::string, std::string>>& files;
  std::vector<DWORD>& errors;
  std::atomic<std::size_t> next{0};

  void Run() {
    for (std::size_t i; (i = next++) < files.size();) errors[i] = FlushFile(files[i].first);
  }
  static DWORD WINAPI Helper(void* queue) {
    static_cast<FlushQueue*>(queue)->Run();
    return 0;
  }
};

}  // namespace

Status Win32FileSystem::Barrier(const std::string&) {
  std::vector<DWORD> errors(unflushed_.size(), 0);
  FlushQueue queue{unflushed_, errors};
  // Threads of the system's own (CreateThread): the C++ thread library of this tool chain
  // imports functions that the oldest Windows we support lacks.
  HANDLE helpers[kFlushThreads];
  DWORD started = 0;
  const std::size_t wanted = std::min<std::size_t>(kFlushThreads, unflushed_.size());
  for (std::size_t t = 1; t < wanted; ++t) {
    HANDLE h = CreateThread(nullptr, 0, &FlushQueue::Helper, &queue, 0, nullptr);
    // Fewer helpers, or none: the flushes still all happen, on the threads there are.
    if (h == nullptr) break;
    helpers[started++] = h;
  }
  queue.Run();
  if (started > 0) WaitForMultipleObjects(started, helpers, TRUE, INFINITE);
  for (DWORD t = 0; t < started; ++t) CloseHandle(helpers[t]);
  for (std::size_t i = 0; i < errors.size(); ++i)
    if (errors[i] != 0) return SystemError(errors[i], "flush", unflushed_[i].second);
  unflushed_.clear();
  return Status::Ok();
}

// Copies `from` to the temporary name; NotFound names the source.
Status Win32FileSystem::CopyToTemp(const std::string& from, const std::string& to, const std::string& temp) {
  auto source = Name(from, "copy");
  if (!source) return source.error();
  if (GetFileAttributesA(source->c_str()) == INVALID_FILE_ATTRIBUTES) return LastError("copy", from);
  RemoveTemp(temp);  // a leftover of an interrupted run, perhaps read-only
  if (!CopyFileA(source->c_str(), temp.c_str(), FALSE)) {
    const DWORD code = GetLastError();
    RemoveTemp(temp);
    return SystemError(code, "copy", to);
  }
  return Status::Ok();
}

Status Win32FileSystem::CopyNoReplace(const std::string& from, const std::string& to) {
  auto target = Name(to, "copy");
  if (!target) return target.error();
  // Saves copying a large file only to find the name taken; the move below still decides.
  if (GetFileAttributesA(target->c_str()) != INVALID_FILE_ATTRIBUTES)
    return SystemError(ERROR_FILE_EXISTS, "copy", to);
  const std::string temp = *target + kTempSuffix;
  if (Status s = CopyToTemp(from, to, temp); !s) return s;
  if (MoveFileExA(temp.c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH)) {
    unflushed_.emplace_back(*target, to);
    return Status::Ok();
  }
  const DWORD code = GetLastError();
  RemoveTemp(temp);
  return SystemError(code, "copy", to);
}

Result<bool> Win32FileSystem::HardLinkNoReplace(const std::string& existing, const std::string& link) {
  auto source = Name(existing, "link");
  if (!source) return source.error();
  auto target = Name(link, "link");
  if (!target) return target.error();
  if (GetFileAttributesA(source->c_str()) == INVALID_FILE_ATTRIBUTES) return LastError("link", existing);
  if (CreateHardLinkA(target->c_str(), source->c_str(), nullptr)) return true;
  const DWORD code = GetLastError();
  if (MeansNoLinks(code)) return false;
  return SystemError(code, "link", link);
}

Status Win32FileSystem::RenameReplace(const std::string& from, const std::string& to) {
  auto source = Name(from, "rename");
  if (!source) return source.error();
  auto target = Name(to, "rename");
  if (!target) return target.error();
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExA(source->c_str(), target->c_str(), kFlags)) return Status::Ok();
  DWORD code = GetLastError();
  // A read-only target stops MoveFileExA where a POSIX rename replaces it all the same. A file
  // that has no other name loses nothing by losing its mark with its name, so the mark is taken
  // off for the move (and put back if the move still fails). A second name of a file that lives
  // on keeps its mark, and the rename fails as the system says.
  const DWORD attributes = GetFileAttributesA(target->c_str());
  if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) && NamesOf(*target) == 1 &&
      SetFileAttributesA(target->c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    if (MoveFileExA(source->c_str(), target->c_str(), kFlags)) return Status::Ok();
    code = GetLastError();
    SetFileAttributesA(target->c_str(), attributes);
  }
  return RenameError(SystemError(code, "rename", from), to);
}

Status Win32FileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
  auto source = Name(from, "rename");
  if (!source) return source.error();
  auto target = Name(to, "rename");
  if (!target) return target.error();
  // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken, in any case.
  if (MoveFileExA(source->c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH)) return Status::Ok();
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return SystemError(code, "rename", to);
  return RenameError(SystemError(code, "rename", from), to);
}

}  // namespace

std::unique_ptr<FileSystem> OpenSystemFileSystem(const FileSystemOptions& options) {
  return std::make_unique<Win32FileSystem>(options);
}

// The A functions turn a name into UTF-16 in a buffer of MAX_PATH units, and a folder entry
// holds at most 255 of them.
Status FitsAsFileName(std::string_view path, unsigned code_page) {
  static constexpr NameLimits kLimits{.length = [](std::u16string_view text) { return text.size(); },
                                      .last_part = 255,
                                      .whole = MAX_PATH,
                                      .name_too_long = Error::Cause::NameUtf16Units,
                                      .path_too_long = Error::Cause::PathUtf16Units};
  return FitsWithin(path, code_page, kLimits);
}

}  // namespace q4t
