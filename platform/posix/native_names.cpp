#include "platform/posix/native_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace q4t::posix {

namespace {

constexpr unsigned kUtf8 = 65001;

// The parts between separators; empty parts and "." are dropped, as Windows drops them.
std::vector<std::string_view> PartsOf(std::string_view rest, const CodePage& code_page) {
  std::vector<std::string_view> parts;
  for (std::size_t begin = 0; begin <= rest.size();) {
    const std::size_t end = std::min(FindSeparator(rest, begin, code_page), rest.size());
    const std::string_view part = rest.substr(begin, end - begin);
    if (!part.empty() && part != ".") parts.push_back(part);
    begin = end + 1;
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

bool IsAscii(std::string_view bytes) {
  for (unsigned char b : bytes)
    if (b >= 0x80) return false;
  return true;
}

// Whether `path` begins with `prefix`, letter case and the kind of separator aside, and the
// prefix ends at a boundary ("\\srv\share" does not take "\\srv\shared").
bool HasPrefix(std::string_view path, std::string_view prefix, const CodePage& code_page) {
  if (prefix.empty() || path.size() < prefix.size()) return false;
  // A lone separator maps the paths rooted without a drive, and a share is none of them.
  if (prefix.size() == 1 && IsSeparator(prefix[0])) return IsRootedWithoutDrive(path);
  auto key = [&code_page](std::string_view s) {
    std::u16string k = FoldCaseKey(s, code_page.id());
    for (char16_t& c : k)
      if (c == u'/') c = u'\\';
    return k;
  };
  if (key(path.substr(0, prefix.size())) != key(prefix)) return false;
  const bool drive = prefix.size() == 2 && HasDrive(prefix);
  return path.size() == prefix.size() || drive || EndsWithSeparator(prefix, code_page) ||
         IsSeparator(path[prefix.size()]);
}

}  // namespace

NativeNames::NativeNames(unsigned code_page, std::vector<std::pair<std::string, std::string>> prefix_map,
                         bool rooted_paths_are_local)
    : code_page_(code_page),
      prefix_map_(std::move(prefix_map)),
      rooted_paths_are_local_(rooted_paths_are_local) {
  if (auto rules = CodePage::Get(code_page)) byte_rules_ = *rules;
  for (const auto& [prefix, local] : prefix_map_) longest_prefix_ = std::max(longest_prefix_, prefix.size());
}

// The key under which a name is found ignoring case; both sides are folded from UTF-16, so a
// name in the settings file's code page meets its UTF-8 spelling on disk.
std::u16string_view NativeNames::KeyOf(std::string_view name, unsigned code_page, std::string_view suffix) {
  if (IsAscii(name) && IsAscii(suffix)) {  // what FoldCaseKey gives an ASCII name
    key_.resize(name.size() + suffix.size());
    char16_t* out = key_.data();
    for (std::string_view part : {name, suffix})
      for (char c : part) *out++ = static_cast<char16_t>(AsciiUpper(c));
    return key_;
  }
  key_ = FoldCaseKey(std::string(name).append(suffix), code_page);
  return key_;
}

Result<NativeNames::Start> NativeNames::StartOf(std::string_view path, const char* operation) const {
  for (const auto& [prefix, local] : prefix_map_)
    if (HasPrefix(path, prefix, *byte_rules_)) return Start{local, path.substr(prefix.size())};

  const bool drive = HasDrive(path);
  const bool share = IsSharePath(path);
  if (drive || share) {
    const std::string_view what = drive ? path.substr(0, 2) : ShareOf(path, *byte_rules_);
    return Error{.kind = Error::Kind::NotFound,
                 .operation = operation,
                 .path = std::string(path),
                 .code = ENOENT,
                 .cause = Error::Cause::DriveNotMapped,
                 .subject = AnsiToUtf8ForDisplay(what, code_page_)};
  }
  if (!path.empty() && IsSeparator(path[0])) {
    if (rooted_paths_are_local_) return Start{"/", path.substr(1)};
    return Error{.kind = Error::Kind::NotFound,
                 .operation = operation,
                 .path = std::string(path),
                 .code = ENOENT,
                 .cause = Error::Cause::NoDriveNotMapped};
  }
  return Start{"", path};
}

Result<std::string> NativeNames::ToUtf8(std::string_view part, const std::string& path,
                                        const char* operation) const {
  bool ascii = true;
  for (unsigned char b : part) ascii = ascii && b < 0x80;
  if (ascii) return std::string(part);
  auto wide = AnsiToUtf16(part, code_page_);
  if (!wide)
    return Error{.kind = Error::Kind::Encoding,
                 .operation = operation,
                 .path = path,
                 .cause = Error::Cause::NotInCodePage,
                 .code_page = code_page_};
  return Utf16ToUtf8(*wide);
}

Result<NativeName> NativeNames::Find(const std::string& path, const char* operation) {
  return Find(path, operation, false);
}

Result<NativeName> NativeNames::FindToCreate(const std::string& path, const char* operation) {
  return Find(path, operation, true);
}

Result<NativeName> NativeNames::Find(const std::string& path, const char* operation, bool listing_is_enough) {
  if (!byte_rules_)
    return Error{.kind = Error::Kind::Invalid,
                 .operation = operation,
                 .path = path,
                 .cause = Error::Cause::CodePageUnsupported,
                 .code_page = code_page_};
  if (const RecentFolder* recent = RecentFolderOf(path)) {
    const std::string_view leaf = std::string_view(path).substr(recent->spelled.size());
    auto entry = EntryIn(recent->folder, leaf, path, operation, listing_is_enough);
    if (!entry) return entry.error();
    return NameIn(recent->folder, std::move(*entry));
  }
  auto start = StartOf(path, operation);
  if (!start) return start.error();
  const std::vector<std::string_view> parts = PartsOf(start->rest, *byte_rules_);

  NativeName name;
  if (parts.empty()) {  // the start folder itself
    name.path = name.folder = start->base.empty() ? "." : start->base;
    name.exists = Present(name.path);
    name.folder_exists = true;
    return name;
  }
  auto found = FolderOf(start->base, std::span(parts).first(parts.size() - 1), path, operation);
  if (!found) return found.error();
  if (!found->has_value()) return name;  // a folder on the way is missing
  const std::string& folder = **found;
  auto entry = EntryIn(folder, parts.back(), path, operation, listing_is_enough);
  if (!entry) return entry.error();
  RememberFolder(path, parts.back(), folder);
  return NameIn(folder, std::move(*entry));
}

NativeName NativeNames::NameIn(const std::string& folder, Entry entry) const {
  NativeName name;
  name.path = Join(folder, entry.leaf);
  name.folder = folder.empty() ? "." : folder;
  name.leaf = std::move(entry.leaf);
  name.exists = entry.exists;
  name.folder_exists = true;
  return name;
}

// The part before the last separator decides the folder alone when it is at least as long as
// every mapped prefix (a prefix match cannot reach into the last part) and holds the first two
// bytes (a drive or a share is told by them).
void NativeNames::RememberFolder(std::string_view path, std::string_view leaf, const std::string& folder) {
  const auto at = static_cast<std::size_t>(leaf.data() - path.data());
  if (at < std::max<std::size_t>(longest_prefix_, 2) || !IsSeparator(path[at - 1])) return;
  const std::string_view spelled = path.substr(0, at);
  for (const RecentFolder& recent : recent_folders_)
    if (recent.spelled == spelled) return;
  if (recent_folders_.size() == kRecentFolders) recent_folders_.pop_back();
  recent_folders_.insert(recent_folders_.begin(),
                         RecentFolder{.spelled = std::string(spelled), .folder = folder});
}

const NativeNames::RecentFolder* NativeNames::RecentFolderOf(std::string_view path) const {
  for (const RecentFolder& recent : recent_folders_) {
    if (path.size() <= recent.spelled.size() || !path.starts_with(recent.spelled)) continue;
    // The spelled part ends with a separator, so the rest starts where a character does.
    const std::string_view leaf = path.substr(recent.spelled.size());
    if (leaf == "." || leaf == ".." || FindSeparator(leaf, 0, *byte_rules_) < leaf.size()) continue;
    return &recent;
  }
  return nullptr;
}

FolderListing* NativeNames::ListedIfAny(const std::string& folder) {
  RecentFolder* recent = nullptr;
  for (RecentFolder& r : recent_folders_)
    if (r.folder == folder) recent = &r;
  if (recent && recent->listing) return recent->listing;
  auto it = listings_.find(folder.empty() ? std::string(".") : folder);
  if (it == listings_.end()) return nullptr;
  if (recent) recent->listing = &it->second;
  return &it->second;
}

Result<std::optional<std::string>> NativeNames::FolderOf(const std::string& base,
                                                         std::span<const std::string_view> parts,
                                                         const std::string& path, const char* operation) {
  if (parts.empty()) return std::optional(base);
  // The parts, each closed by a backslash. A part never ends in a lead byte that could take
  // that backslash as its second byte, so the key reads back as exactly these parts.
  std::string key = base + '\0';
  for (std::string_view part : parts) key.append(part).append(1, '\\');
  if (auto known = folders_.find(key); known != folders_.end()) return std::optional(known->second);

  std::string folder = base;
  for (std::string_view part : parts) {
    auto entry = EntryIn(folder, part, path, operation);
    if (!entry) return entry.error();
    if (!entry->exists) return std::optional<std::string>();
    folder = Join(folder, entry->leaf);
  }
  folders_.emplace(std::move(key), folder);
  return std::optional(std::move(folder));
}

Result<NativeNames::Entry> NativeNames::EntryIn(const std::string& folder, std::string_view part,
                                                const std::string& path, const char* operation,
                                                bool listing_is_enough) {
  auto utf8 = ToUtf8(part, path, operation);
  if (!utf8) return utf8.error();
  if (*utf8 == "..") return Entry{.leaf = std::move(*utf8), .exists = true};
  if (listing_is_enough) {
    FolderListing* listed = ListedIfAny(folder);
    if (listed && listed->Complete() && !listed->Contains(KeyOf(part, code_page_)))
      return Entry{.leaf = std::move(*utf8), .exists = false};
  }
  if (Present(Join(folder, *utf8))) return Entry{.leaf = std::move(*utf8), .exists = true};
  if (std::optional<std::string> on_disk = FindIgnoringCase(folder, part))
    return Entry{.leaf = std::move(*on_disk), .exists = true};
  return Entry{.leaf = std::move(*utf8), .exists = false};
}

std::optional<std::string> NativeNames::FindIgnoringCase(const std::string& folder, std::string_view part) {
  FolderListing& listing = ListingOf(folder.empty() ? "." : folder);
  const std::u16string_view key = KeyOf(part, code_page_);
  const std::optional<std::string_view> listed = listing.Find(key);
  if (!listed) return std::nullopt;
  std::string on_disk(*listed);
  // Another program may have removed the entry since the folder was listed.
  if (!Present(Join(folder, on_disk))) {
    listing.Erase(key);
    return std::nullopt;
  }
  return on_disk;
}

FolderListing& NativeNames::ListingOf(const std::string& folder) {
  auto [it, fresh] = listings_.try_emplace(folder);
  if (!fresh) return it->second;
  // An unreadable folder lists as empty: nothing in it can be found by another spelling, and
  // nothing is proved absent by it.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view entry_name = entry->d_name;
      if (entry_name == "." || entry_name == "..") continue;
      // Two names that differ only in case cannot both exist on Windows; take one of them,
      // the same one every time.
      it->second.Add(entry_name, KeyOf(entry_name, kUtf8), /*keep_smaller=*/true);
    }
    ::closedir(dir);
  } else {
    it->second.MarkIncomplete();
  }
  return it->second;
}

bool NativeNames::MayHold(const std::string& folder, std::string_view leaf) {
  FolderListing* listing = ListedIfAny(folder);
  return !listing || !listing->Complete() || listing->Contains(KeyOf(leaf, kUtf8));
}

void NativeNames::Created(const std::string& folder, std::string_view leaf) {
  if (FolderListing* listing = ListedIfAny(folder)) listing->Add(leaf, KeyOf(leaf, kUtf8));
}

void NativeNames::Removed(const std::string& folder, std::string_view leaf) {
  FolderListing* listing = ListedIfAny(folder);
  if (!listing) return;
  const std::u16string_view key = KeyOf(leaf, kUtf8);
  if (listing->Find(key) == leaf) listing->Erase(key);
}

}  // namespace q4t::posix
