#include "platform/posix/native_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/text.h"

namespace q4t::posix {

namespace {

constexpr unsigned kUtf8 = 65001;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The parts between separators, a lead byte's follower never taken for one; empty parts and
// "." are dropped, as Windows drops them.
std::vector<std::string_view> PartsOf(std::string_view rest, const CodePage& cp) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= rest.size();) {
    const bool end = i == rest.size();
    const std::size_t len = end ? 1 : cp.CharLength(rest, i);
    if (end || (len == 1 && IsSeparator(rest[i]))) {
      std::string_view part = rest.substr(begin, i - begin);
      if (!part.empty() && part != ".") parts.push_back(part);
      begin = i + 1;
    }
    i += len;
  }
  return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Present(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

// The key under which a name is found ignoring case; both sides are folded from UTF-16, so a
// name in the settings file's code page meets its UTF-8 spelling on disk.
std::u16string KeyOfNative(const std::string& utf8) { return FoldCaseKey(utf8, kUtf8); }

// Whether `path` begins with `prefix`, letter case and the kind of separator aside, and the
// prefix ends at a boundary ("\\srv\share" does not take "\\srv\shared").
bool HasPrefix(std::string_view path, std::string_view prefix, unsigned code_page) {
  if (prefix.empty() || path.size() < prefix.size()) return false;
  auto key = [code_page](std::string_view s) {
    std::u16string k = FoldCaseKey(s, code_page);
    for (char16_t& c : k)
      if (c == u'/') c = u'\\';
    return k;
  };
  if (key(path.substr(0, prefix.size())) != key(prefix)) return false;
  const bool drive = prefix.size() == 2 && prefix[1] == ':';
  return path.size() == prefix.size() || drive || IsSeparator(prefix.back()) ||
         IsSeparator(path[prefix.size()]);
}

// "\\server\share" at the start of a path with no mapping, for the message.
std::string_view ShareOf(std::string_view path, const CodePage& cp) {
  int separators = 0;
  for (std::size_t i = 2; i < path.size(); i += cp.CharLength(path, i))
    if (IsSeparator(path[i]) && ++separators == 2) return path.substr(0, i);
  return path;
}

}  // namespace

NativeNames::NativeNames(unsigned code_page, std::vector<std::pair<std::string, std::string>> prefix_map)
    : code_page_(code_page), prefix_map_(std::move(prefix_map)) {
  if (auto cp = CodePage::Get(code_page)) cp_ = *cp;
}

Result<NativeNames::Start> NativeNames::StartOf(std::string_view path, const char* operation) const {
  for (const auto& [prefix, local] : prefix_map_)
    if (HasPrefix(path, prefix, code_page_)) return Start{local, path.substr(prefix.size())};

  const bool drive = path.size() >= 2 && path[1] == ':';
  const bool share = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  if (drive || share) {
    const std::string_view what = drive ? path.substr(0, 2) : ShareOf(path, *cp_);
    return Error{Error::Kind::NotFound, operation, std::string(path), ENOENT,
                 "no local folder is mapped to \"" + std::string(what) + "\""};
  }
  if (!path.empty() && IsSeparator(path[0])) return Start{"/", path.substr(1)};
  return Start{"", path};
}

Result<std::string> NativeNames::ToUtf8(std::string_view part, const std::string& path,
                                        const char* operation) const {
  bool ascii = true;
  for (unsigned char b : part) ascii = ascii && b < 0x80;
  if (ascii) return std::string(part);
  auto wide = AnsiToUtf16(part, code_page_);
  if (!wide)
    return Error{Error::Kind::Encoding, operation, path, 0,
                 "the name is not valid in code page " + std::to_string(code_page_)};
  return Utf16ToUtf8(*wide);
}

Result<NativeName> NativeNames::Find(const std::string& path, const char* operation) {
  if (!cp_)
    return Error{Error::Kind::Invalid, operation, path, 0,
                 "code page " + std::to_string(code_page_) + " is not supported on this system"};
  auto start = StartOf(path, operation);
  if (!start) return start.error();
  const std::vector<std::string_view> parts = PartsOf(start->rest, *cp_);

  NativeName name;
  std::string current = start->base;
  std::size_t k = 0;
  std::string folder_key;
  if (parts.size() > 1) {
    folder_key = start->base + '\0' +
                 std::string(start->rest.substr(0, parts[parts.size() - 2].data() +
                                                       parts[parts.size() - 2].size() - start->rest.data()));
    if (auto known = folders_.find(folder_key); known != folders_.end()) {
      current = known->second;
      k = parts.size() - 1;
    }
  }
  for (; k < parts.size(); ++k) {
    if (k + 1 == parts.size() && k > 0 && !folder_key.empty()) folders_.try_emplace(folder_key, current);
    auto utf8 = ToUtf8(parts[k], path, operation);
    if (!utf8) return utf8.error();
    const bool last = k + 1 == parts.size();
    std::string leaf = *utf8;
    bool found = leaf == ".." || Present(Join(current, leaf));
    if (!found) {
      if (const std::string* on_disk = FindIgnoringCase(current, parts[k])) {
        leaf = *on_disk;
        found = true;
      }
    }
    if (!found && !last) return name;  // a folder on the way is missing
    if (last) {
      name.folder = current.empty() ? "." : current;
      name.leaf = leaf;
      name.exists = found;
    }
    current = Join(current, leaf);
  }
  name.folder_exists = true;
  if (parts.empty()) {  // the start folder itself
    current = current.empty() ? "." : current;
    name.folder = current;
    name.exists = Present(current);
  }
  name.path = current;
  return name;
}

const std::string* NativeNames::FindIgnoringCase(const std::string& folder, std::string_view part) {
  Listing& listing = ListingOf(folder.empty() ? "." : folder);
  auto it = listing.find(FoldCaseKey(part, code_page_));
  if (it == listing.end()) return nullptr;
  // Another program may have removed the entry since the folder was listed.
  if (!Present(Join(folder, it->second))) {
    listing.erase(it);
    return nullptr;
  }
  return &it->second;
}

NativeNames::Listing& NativeNames::ListingOf(const std::string& folder) {
  auto [it, fresh] = listings_.try_emplace(folder);
  if (!fresh) return it->second;
  // An unreadable folder lists as empty: nothing in it can be found by another spelling.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string entry_name = entry->d_name;
      if (entry_name == "." || entry_name == "..") continue;
      // Two names that differ only in case cannot both exist on Windows; take one of them,
      // the same one every time.
      auto [slot, added] = it->second.try_emplace(KeyOfNative(entry_name), entry_name);
      if (!added && entry_name < slot->second) slot->second = entry_name;
    }
    ::closedir(dir);
  }
  return it->second;
}

void NativeNames::Created(const std::string& folder, const std::string& leaf) {
  auto it = listings_.find(folder);
  if (it != listings_.end()) it->second.try_emplace(KeyOfNative(leaf), leaf);
}

void NativeNames::Removed(const std::string& folder, const std::string& leaf) {
  auto it = listings_.find(folder);
  if (it == listings_.end()) return;
  auto entry = it->second.find(KeyOfNative(leaf));
  if (entry != it->second.end() && entry->second == leaf) it->second.erase(entry);
}

}  // namespace q4t::posix
