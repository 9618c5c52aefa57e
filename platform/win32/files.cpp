// The file system on Windows: the kernel32 A functions on the names as given. Every file is
// flushed before it is put in place, so a Barrier() has nothing left to do.
#include <windows.h>

#include <algorithm>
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

// Puts a finished copy on disk. CopyFileA carries the source's attributes over, so a copy of a
// read-only file is writable only for the moment of the flush.
bool FlushCopy(const std::string& temp) {
  const DWORD attributes = GetFileAttributesA(temp.c_str());
  const bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (read_only && !SetFileAttributesA(temp.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return false;
  Handle h(
      CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const bool flushed = h.valid() && FlushFileBuffers(h.get()) && h.Close();
  if (read_only) SetFileAttributesA(temp.c_str(), attributes);
  return flushed;
}

class Win32FileSystem final : public SystemFileSystem {
 public:
  explicit Win32FileSystem(const FileSystemOptions& options) : code_page_(options.code_page) {}

  bool CanOpenForReading(const std::string& path) override;
  Result<std::string> ReadFile(const std::string& path) override;
  Result<bool> Exists(const std::string& path) override;
  Result<bool> ContentEquals(const std::string& path, std::string_view bytes) override;
  Status WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  Status CopyNoReplace(const std::string& from, const std::string& to) override;
  Status RenameReplace(const std::string& from, const std::string& to) override;
  Status Barrier(const std::string&) override { return Status::Ok(); }

 private:
  Result<bool> HardLinkNoReplace(const std::string& existing, const std::string& link) override;

  // The name as the A functions read it, in the process's ANSI code page.
  Result<std::string> Name(const std::string& path, const char* operation) const;
  Status CopyToTemp(const std::string& from, const std::string& to, const std::string& temp);

  unsigned code_page_;
};

Result<std::string> Win32FileSystem::Name(const std::string& path, const char* operation) const {
  if (code_page_ == GetACP()) return path;
  auto wide = AnsiToUtf16(path, code_page_);
  auto ansi = wide ? Utf16ToAnsi(*wide, GetACP()) : Result<std::string>(wide.error());
  if (!ansi)
    return Error{Error::Kind::Encoding, operation, path, 0,
                 "the name cannot be written in the system's code page " + std::to_string(GetACP())};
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

Status Win32FileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  auto name = Name(path, "write");
  if (!name) return name.error();
  const std::string temp = *name + kTempSuffix;
  Handle h(
      CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return LastError("write", path);
  const bool written =
      WriteAll(h.get(), bytes) && FlushFileBuffers(h.get()) && h.Close() &&
      MoveFileExA(temp.c_str(), name->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (written) return Status::Ok();
  const DWORD code = GetLastError();
  h.Close();
  RemoveTemp(temp);
  return SystemError(code, "write", path);
}

// Copies `from` to the temporary name and flushes it; NotFound names the source.
Status Win32FileSystem::CopyToTemp(const std::string& from, const std::string& to, const std::string& temp) {
  auto source = Name(from, "copy");
  if (!source) return source.error();
  if (GetFileAttributesA(source->c_str()) == INVALID_FILE_ATTRIBUTES) return LastError("copy", from);
  RemoveTemp(temp);  // a leftover of an interrupted run, perhaps read-only
  if (!CopyFileA(source->c_str(), temp.c_str(), FALSE) || !FlushCopy(temp)) {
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
  if (MoveFileExA(temp.c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH)) return Status::Ok();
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
  if (MoveFileExA(source->c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Status::Ok();
  return RenameError(LastError("rename", from), to);
}

}  // namespace

std::unique_ptr<FileSystem> OpenSystemFileSystem(const FileSystemOptions& options) {
  return std::make_unique<Win32FileSystem>(options);
}

}  // namespace q4t
