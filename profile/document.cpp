#include "profile/document.h"

#include <algorithm>

namespace q4t::ini {

Document::Document(WorkingText text, const CodePage& code_page)
    : encoding_(text.encoding), text_(std::move(text.text)), code_page_(code_page) {
  Parse();
}

namespace {

// A key line is rarely shorter than this: the tables of a small file are sized once, and those
// of a large one grow from a few thousand entries as before.
constexpr std::size_t kBytesPerKeyGuess = 16;
constexpr std::size_t kSlack = 4096;

// Gives back a table's unused room once it is more than a quarter of it and more than a few
// thousand entries; a small file's few spare entries are not worth a second allocation.
template <typename T>
void ShrinkIfWasteful(std::vector<T>& table) {
  const std::size_t spare = table.capacity() - table.size();
  if (spare > table.size() / 4 && spare > kSlack) table.shrink_to_fit();
}

}  // namespace

// One pass over the lines: sections are recorded and indexed as they come, keys recorded.
void Document::Parse() {
  const std::size_t keys_guess = std::min(text_.size() / kBytesPerKeyGuess, kSlack) + 8;
  key_at_.reserve(keys_guess);
  key_span_.reserve(keys_guess);
  bool shadowed = true;  // lines before the first section belong to none and are never read
  const bool wide = text_.size() > UINT32_MAX;
  for (std::size_t pos = 0; pos < text_.size();) {
    auto [bounds, line] = ParseLineAt(text_, pos, code_page_);
    if (line.kind == LineKind::Section) {
      shadowed = !OpenSection(pos, CutAtNul(line.name));
    } else if ((line.kind == LineKind::Key || line.kind == LineKind::Bare) && !shadowed) {
      key_at_.push_back(static_cast<std::uint32_t>(pos));
      key_span_.push_back(PackSpan(text_.data() + pos, line));
      if (wide) key_at_high_.push_back(static_cast<std::uint32_t>(std::uint64_t{pos} >> 32));
      ++sections_.back().key_count;
    }
    if (line.kind != LineKind::Blank && !sections_.empty()) sections_.back().insert_at = bounds.next;
    open_end_ = !bounds.has_break;
    pos = bounds.next;
  }
  file_keys_ = static_cast<std::uint32_t>(key_at_.size());
  ShrinkIfWasteful(key_at_);
  ShrinkIfWasteful(key_span_);
  ShrinkIfWasteful(key_at_high_);
}

std::uint16_t Document::PackSpan(const char* at, const Line& line) {
  const std::size_t name = line.name.size(), value = line.value.size();
  // A bare key has no '=' to find its value after: read again, it says it is bare.
  if (line.kind != LineKind::Key || line.name.data() != at || line.value.data() != at + name + 1)
    return kUnpacked;
  if (name >= (std::size_t{1} << (16 - kValueBits)) || value > kValueMask) return kUnpacked;
  // The one shape that packs to kUnpacked itself (a 63-byte name, a 1,023-byte value) is read
  // again like any other: correct, only slower.
  return static_cast<std::uint16_t>(name << kValueBits | value);
}

// Adds the section `name` read at `header`; indexes it and answers true unless an earlier one
// has its name.
bool Document::OpenSection(std::uint64_t header, std::string_view name) {
  std::uint32_t s = static_cast<std::uint32_t>(sections_.size());
  const std::uint64_t hash = NameHash(name, code_page_);
  sections_.push_back(
      {header, static_cast<std::uint32_t>(key_at_.size()), 0, kNone, static_cast<std::uint32_t>(hash), 0});
  file_sections_ = s + 1;
  auto same = [&](std::uint32_t other) {
    return sections_[other].hash == static_cast<std::uint32_t>(hash) &&
           NamesEqual(SectionName(other), name, code_page_);
  };
  return section_index_.InsertIfAbsent(hash, s, same,
                                       [this](std::uint32_t e) { return std::uint64_t{sections_[e].hash}; });
}

std::uint32_t Document::KeyCount(std::uint32_t s) const {
  const Section& sec = sections_[s];
  return sec.key_count + (sec.added == kNone ? 0 : static_cast<std::uint32_t>(added_keys_[sec.added].size()));
}

void Document::IndexKeys() const {
  if (keys_indexed_) return;
  keys_indexed_ = true;
  auto hash_of = [this](std::uint32_t e) { return KeyHashOf(e); };
  key_index_.Reserve(KeyTotal(), hash_of);
  for (std::uint32_t s = 0; s < file_sections_; ++s) {
    const Section& sec = sections_[s];
    for (std::uint32_t k = sec.first_key; k < sec.first_key + sec.key_count; ++k) {
      std::string_view name = CutAtNul(KeyLine(k).name);
      auto same = [&](std::uint32_t other) {
        return KeyIn(other, s) && NamesEqual(CutAtNul(KeyLine(other).name), name, code_page_);
      };
      key_index_.InsertIfAbsent(KeyHash(s, name), k, same, hash_of);
    }
  }
  // Written keys never share a name with an earlier key of their section.
  for (std::uint32_t k = file_keys_; k < KeyTotal(); ++k) key_index_.Insert(KeyHashOf(k), k, hash_of);
}

std::string_view Document::LineText(LineRef line) const {
  if (line & kWritten) return written_[line & ~kWritten];
  LineBounds bounds = FindLineEnd(text_, line, code_page_);
  return std::string_view(text_).substr(line, bounds.end - line);
}

Line Document::LineAt(LineRef line) const {
  if (line & kWritten) return ParseLine(written_[line & ~kWritten], code_page_);
  return ParseLineAt(text_, line, code_page_).line;
}

std::string_view Document::SectionName(std::uint32_t s) const {
  return CutAtNul(LineAt(sections_[s].header).name);
}

std::uint64_t Document::SectionHash(std::uint32_t s) const { return NameHash(SectionName(s), code_page_); }

std::uint64_t Document::KeyHash(std::uint32_t s, std::string_view name) const {
  std::uint64_t h = NameHash(name, code_page_) ^ (std::uint64_t{s} * 0x9E3779B97F4A7C15ull);
  h ^= h >> 29;
  return h * 0xBF58476D1CE4E5B9ull;
}

std::uint64_t Document::KeyHashOf(std::uint32_t k) const {
  return KeyHash(SectionOfKey(k), CutAtNul(KeyLine(k).name));
}

std::uint32_t Document::SectionOfKey(std::uint32_t k) const {
  if (k >= file_keys_) return written_key_section_[k - file_keys_];
  // Key ranges follow each other in file order; a shadowed section's range is empty.
  auto end = sections_.begin() + file_sections_;
  auto it = std::partition_point(sections_.begin(), end,
                                 [k](const Section& sec) { return sec.first_key + sec.key_count <= k; });
  return static_cast<std::uint32_t>(it - sections_.begin());
}

bool Document::KeyIn(std::uint32_t k, std::uint32_t s) const {
  if (k >= file_keys_) return written_key_section_[k - file_keys_] == s;
  return k - sections_[s].first_key < sections_[s].key_count;
}

std::uint32_t Document::FindSection(std::string_view name) const {
  const std::uint64_t hash = NameHash(name, code_page_);
  auto same = [&](std::uint32_t s) {
    return sections_[s].hash == static_cast<std::uint32_t>(hash) &&
           NamesEqual(SectionName(s), name, code_page_);
  };
  return section_index_.Find(hash, same);
}

std::uint32_t Document::FindKey(std::uint32_t s, std::string_view name) const {
  auto same = [&](std::uint32_t k) {
    return !Gone(k) && KeyIn(k, s) && NamesEqual(CutAtNul(KeyLine(k).name), name, code_page_);
  };
  if (KeyCount(s) > kScanLimit) {
    IndexKeys();
    return key_index_.Find(KeyHash(s, name), same);
  }
  // The first key of the name: file order, then the keys written since.
  const Section& sec = sections_[s];
  for (std::uint32_t k = sec.first_key; k < sec.first_key + sec.key_count; ++k)
    if (same(k)) return k;
  if (sec.added != kNone)
    for (std::uint32_t k : added_keys_[sec.added])
      if (same(k)) return k;
  return kNone;
}

std::vector<std::uint32_t> Document::KeysOf(std::uint32_t s) const {
  const Section& sec = sections_[s];
  std::vector<std::uint32_t> keys;
  keys.reserve(sec.key_count + (sec.added == kNone ? 0 : added_keys_[sec.added].size()));
  VisitKeys(s, [&](std::uint32_t k) { keys.push_back(k); });
  return keys;
}

}  // namespace q4t::ini
