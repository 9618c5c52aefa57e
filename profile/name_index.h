// Finding names among many: NameIndex, an open-addressing hash set of entry numbers, for long
// sections, and HashesMet for short ones. NameIndex stores no names and no hashes: the
// owner tells it how to hash an entry and how to compare one, so a slot costs four bytes and a
// settings file of millions of keys stays close to its own size in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "profile/numbering.h"

namespace q4t::ini {

// Up to this many keys, a section's names are compared one by one (a scan reads no more than a
// short section's lines); beyond it they are found by hash. The one limit for every such choice
// in the engine: looking a key up, the first-wins rule while listing, building a new file.
constexpr std::size_t kScanLimit = 32;

// The hashes of the names met so far in a short list (no more than kScanLimit names), for the
// first-wins rule while a short section is listed or a new file is built: a bit for the top byte
// of each. Most names are new to their list, and a clear bit says so without comparing the name
// with every one before it.
class HashesMet {
 public:
  // Notes `hash`; answers whether one with the same top byte was noted before. Only then can a
  // name met before equal the name of this hash.
  bool Add(std::uint64_t hash) {
    const auto top = static_cast<unsigned>(hash >> 56);
    const std::uint64_t bit = std::uint64_t{1} << (top & 63);
    const bool met = (tops_[top >> 6] & bit) != 0;
    tops_[top >> 6] |= bit;
    return met;
  }

 private:
  std::uint64_t tops_[4] = {};
};

class NameIndex {
 public:
  // Room for `count` entries without growing.
  void Reserve(std::size_t count, auto hash_of) { Grow(CapacityFor(count), hash_of); }

  // The entry with this hash for which `matches(entry)` holds, or kNone.
  std::uint32_t Find(std::uint64_t hash, auto matches) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
      std::uint32_t slot = slots_[i];
      if (slot == 0) return kNone;
      if (matches(slot - 1)) return slot - 1;
    }
  }

  // Adds an entry known to be absent. `hash_of(entry)` recomputes hashes when the table grows.
  void Insert(std::uint64_t hash, std::uint32_t entry, auto hash_of) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow(CapacityFor(count_ + 1), hash_of);
    Place(hash, entry);
    ++count_;
  }

  // Adds `entry` unless one that `matches` is there already; answers whether it was added.
  // One walk along the probe sequence, for building the index while a file is read.
  bool InsertIfAbsent(std::uint64_t hash, std::uint32_t entry, auto matches, auto hash_of) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow(CapacityFor(count_ + 1), hash_of);
    std::size_t i = hash & mask();
    for (; slots_[i] != 0; i = (i + 1) & mask())
      if (matches(slots_[i] - 1)) return false;
    slots_[i] = entry + 1;
    ++count_;
    return true;
  }

 private:
  static std::size_t CapacityFor(std::size_t count) {
    std::size_t cap = 16;
    while (cap * 3 < count * 4 + 4) cap *= 2;
    return cap;
  }
  std::size_t mask() const { return slots_.size() - 1; }

  void Place(std::uint64_t hash, std::uint32_t entry) {
    std::size_t i = hash & mask();
    while (slots_[i] != 0) i = (i + 1) & mask();
    slots_[i] = entry + 1;
  }

  void Grow(std::size_t capacity, auto hash_of) {
    if (capacity <= slots_.size()) return;
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(capacity, 0);
    for (std::uint32_t slot : old)
      if (slot != 0) Place(hash_of(slot - 1), slot - 1);
  }

  std::vector<std::uint32_t> slots_;  // entry + 1; 0 marks a free slot
  std::size_t count_ = 0;
};

}  // namespace q4t::ini
