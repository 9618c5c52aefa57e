#include "platform/posix/folder_listing.h"

#include <cstring>
#include <functional>

#include "platform/ascii_case.h"
#include "platform/text.h"

namespace q4t::posix {

namespace {

constexpr unsigned kUtf8 = 65001;
constexpr int kOffsetBits = 40;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
constexpr std::uint64_t kErased = std::uint64_t{1} << kOffsetBits;  // no offset, so never a name

std::uint32_t HashOf(std::u16string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(key));
}

std::uint64_t TagOf(std::uint32_t hash) { return std::uint64_t{hash >> 8} << kOffsetBits; }

bool HoldsName(std::uint64_t slot) { return (slot & kOffsetMask) != 0; }

std::uint32_t Load32(const char* at) {
  std::uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Whether the UTF-8 `name` has the key `key`. An ASCII name's key is the name upper-cased, so
// it is compared as it is, with no key made for it.
bool HasKey(std::string_view name, std::u16string_view key) {
  for (unsigned char b : name)
    if (b >= 0x80) return FoldCaseKey(name, kUtf8) == key;
  if (name.size() != key.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (static_cast<char16_t>(AsciiUpper(name[i])) != key[i]) return false;
  return true;
}

}  // namespace

std::string_view FolderListing::NameAt(std::uint64_t slot) const {
  const std::size_t at = (slot & kOffsetMask) - 1;
  return std::string_view(names_).substr(at + 8, Load32(names_.data() + at + 4));
}

std::uint32_t FolderListing::HashAt(std::uint64_t slot) const {
  return Load32(names_.data() + (slot & kOffsetMask) - 1);
}

FolderListing::Probe FolderListing::Locate(std::u16string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::optional<std::size_t> free;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) return {free.value_or(i), false};
    if (slot == kErased) {
      if (!free) free = i;
      continue;
    }
    if ((slot & ~kOffsetMask) == TagOf(hash) && HashAt(slot) == hash && HasKey(NameAt(slot), key))
      return {i, true};
  }
}

std::optional<std::string_view> FolderListing::Find(std::u16string_view key) const {
  if (slots_.empty()) return std::nullopt;
  const Probe probe = Locate(key, HashOf(key));
  if (!probe.found) return std::nullopt;
  return NameAt(slots_[probe.slot]);
}

void FolderListing::Add(std::string_view name, bool keep_smaller) {
  Add(name, FoldCaseKey(name, kUtf8), keep_smaller);
}

void FolderListing::Add(std::string_view name, std::u16string_view key, bool keep_smaller) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint32_t hash = HashOf(key);
  const Probe probe = Locate(key, hash);
  if (probe.found) {
    if (!keep_smaller || name >= NameAt(slots_[probe.slot])) return;
    slots_[probe.slot] = kErased;  // the smaller name is added below, in a slot of its own
    return Add(name, key, false);
  }
  const std::size_t at = names_.size();
  // 40 bits of offset are a terabyte of names, more than any folder lists into memory; past
  // them a name is left out, and the listing no longer says that a name is absent.
  if (at + 8 + name.size() >= kOffsetMask) {
    complete_ = false;
    return;
  }
  const auto length = static_cast<std::uint32_t>(name.size());
  names_.append(reinterpret_cast<const char*>(&hash), sizeof hash);
  names_.append(reinterpret_cast<const char*>(&length), sizeof length);
  names_.append(name);
  if (slots_[probe.slot] == 0) ++used_;
  slots_[probe.slot] = TagOf(hash) | (at + 1);
}

void FolderListing::Erase(std::u16string_view key) {
  if (slots_.empty()) return;
  const Probe probe = Locate(key, HashOf(key));
  if (probe.found) slots_[probe.slot] = kErased;
}

void FolderListing::Grow() {
  std::vector<std::uint64_t> old = std::move(slots_);
  std::size_t live = 0;
  for (std::uint64_t slot : old) live += HoldsName(slot) ? 1 : 0;
  std::size_t size = 16;
  while ((live + 1) * 2 > size) size *= 2;  // half full at most after growing
  slots_.assign(size, 0);
  used_ = live;
  const std::size_t mask = size - 1;
  for (std::uint64_t slot : old) {
    if (!HoldsName(slot)) continue;
    std::size_t i = HashAt(slot) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace q4t::posix
