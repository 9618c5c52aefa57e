/*
 * Gives the dialog tests scratch folders, byte-exact file access and comparable pictures of what
 * is on disk. File names travel as UTF-16 and file contents as raw bytes, with Decode and Encode
 * converting between the two. Snapshot walks a folder recursively into a sorted map, so two calls
 * can be compared directly, while ReadProfile asks the system's profile functions and then splits
 * the lists they return. The serial number inside TempFolder's constructor is the one piece of
 * state shared between calls.
 */
#include "test_folder.h"

#include <atomic>

namespace dialog_test {
namespace {

std::wstring Decode(const std::string& bytes, UINT code_page) {
  // A zero length is an error to the conversion function, so empty text never reaches it.
  if (bytes.empty()) return {};
  // With no output buffer the call only measures. The explicit length leaves out any terminator,
  // so the three UTF-8 bytes of one kana give n = 1 and `out` holds exactly that character.
  int n = ::MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  ::MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string Encode(const std::wstring& text, UINT code_page) {
  if (text.empty()) return {};
  // The last two arguments have to stay null for CP_UTF8, which rejects a default character. For
  // 932 this also means that a substituted character is not reported.
  int n = ::WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
  std::string out(n, '\0');
  ::WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

// Works depth first, because RemoveDirectoryW takes only empty folders. The read-only attribute is
// cleared before each delete, which would otherwise be refused. A path that does not exist falls
// through without effect.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = entry.cFileName;
      // Following these two entries would recurse without end or climb out into the parent folder.
      if (name == L"." || name == L"..") continue;
      std::wstring full = path + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(full.c_str());
      }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(path.c_str());
}

// Small files as they are, so a failure shows them; large ones (the program) by size and hash.
std::string Summary(const std::optional<std::string>& bytes) {
  if (!bytes) return "<unreadable>";
  // Exactly 4096 bytes are still shown whole; 4097 become a summary.
  if (bytes->size() <= 4096) return *bytes;
  uint64_t hash = 14695981039346656037ull;
  // Reading as unsigned char keeps bytes from 0x80 up from being sign-extended into the hash. The
  // product wraps modulo 2^64, and the multiplication makes the order of the bytes count.
  for (unsigned char c : *bytes) hash = (hash ^ c) * 1099511628211ull;
  return "<" + std::to_string(bytes->size()) + " bytes, hash " + std::to_string(hash) + ">";
}

// `root` stays fixed while `relative` grows with the depth, so keys never contain the root. A file
// b.ini in folder a gives the keys "a\" and "a\b.ini"; an empty folder still shows through its own
// key.
void SnapshotInto(const std::wstring& root, const std::wstring& relative, FolderContents& out) {
  WIN32_FIND_DATAW entry;
  const std::wstring here = relative.empty() ? root : root + L"\\" + relative;
  HANDLE find = ::FindFirstFileW((here + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring rel = relative.empty() ? name : relative + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out[rel + L"\\"] = "";
      SnapshotInto(root, rel, out);
    } else {
      out[rel] = Summary(ReadBytes(root + L"\\" + rel));
    }
  } while (::FindNextFileW(find, &entry));
  ::FindClose(find);
}

// The names in a profile name list: NUL-terminated strings closed by an empty one.
std::vector<std::string> NameList(const std::vector<char>& buffer) {
  std::vector<std::string> names;
  // Each step skips a name and its NUL. For "A\0BC\0\0", p stands at offsets 0, 2 and 5, where the
  // empty string ends the loop. A zeroed buffer gives no names.
  for (const char* p = buffer.data(); *p != '\0'; p += names.back().size() + 1) names.emplace_back(p);
  return names;
}

}  // namespace

std::wstring Wide(const std::string& utf8) { return Decode(utf8, CP_UTF8); }
std::string Utf8(const std::wstring& wide) { return Encode(wide, CP_UTF8); }
std::string Sjis(const std::wstring& wide) { return Encode(wide, 932); }

TempFolder::TempFolder(const std::wstring& name) {
  // Together with the process id, this keeps folders apart when one process makes several or test
  // processes run side by side.
  static std::atomic<int> serial{0};
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  std::wstring base = temp;
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  path_ = base + L"\\q4t-dlg-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(serial++) +
          L"-" + name;
  // Process ids are reused, so an earlier run may have left a folder of the same name.
  RemoveTree(path_);
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  // A short write counts as failure too.
  return ok && written == bytes.size();
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
  // Sharing writes lets the file be read while another program still has it open for writing.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  ::CloseHandle(file);
  return bytes;
}

bool MakeFolder(const std::wstring& path) { return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

bool CopyInto(const std::wstring& from, const std::wstring& to) {
  // TRUE makes the copy fail when `to` already exists, so nothing is overwritten.
  return ::CopyFileW(from.c_str(), to.c_str(), TRUE) != FALSE;
}

FolderContents Snapshot(const std::wstring& folder) {
  FolderContents out;
  SnapshotInto(folder, L"", out);
  return out;
}

ProfileView ReadProfile(const std::wstring& path) {
  const std::string file = Sjis(path);
  ProfileView view;
  // A null section name asks for the list of sections, and a null key, below, for the keys of one
  // section.
  std::vector<char> sections(0x10000);
  ::GetPrivateProfileStringA(nullptr, nullptr, "", sections.data(), static_cast<DWORD>(sections.size()),
                             file.c_str());
  for (const std::string& section : NameList(sections)) {
    std::vector<char> keys(0x10000);
    ::GetPrivateProfileStringA(section.c_str(), nullptr, "", keys.data(), static_cast<DWORD>(keys.size()),
                               file.c_str());
    // Taken before the loop, so that a section without keys still appears in the view.
    auto& entries = view[section];
    for (const std::string& key : NameList(keys)) {
      std::vector<char> value(0x1000);
      ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value.data(),
                                 static_cast<DWORD>(value.size()), file.c_str());
      entries[key] = value.data();
    }
  }
  return view;
}

}  // namespace dialog_test
