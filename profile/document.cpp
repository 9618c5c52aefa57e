#include "profile/document.h"

#include <algorithm>

namespace q4t::ini {

namespace {

// An upper bound for the number of keys (lines, and '=' signs), so the key table and the
// index are sized once.
std::size_t EstimateKeys(std::string_view text) {
  std::size_t lf = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::size_t lines = lf > 0 ? lf : static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
  std::size_t equals = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
  return std::min(lines, equals) + 1;
}

}  // namespace

Document::Document(WorkingText text, const CodePage& cp)
    : encoding_(text.encoding), text_(std::move(text.text)), code_page_(cp) {
  Parse();
}

// One pass over the lines: sections and keys are recorded and indexed as they come.
void Document::Parse() {
  std::size_t estimate = EstimateKeys(text_);
  keys_.reserve(estimate);
  key_index_.Reserve(estimate, [](std::uint32_t) { return std::uint64_t{0}; });
  bool shadowed = true;  // lines before the first section belong to none and are never read
  for (std::size_t pos = 0; pos < text_.size();) {
    LineBounds bounds = FindLineEnd(text_, pos, code_page_);
    Line line = ParseLine(std::string_view(text_).substr(pos, bounds.end - pos), code_page_);
    if (line.kind == LineKind::Section) {
      shadowed = !OpenSection(pos);
    } else if (line.kind == LineKind::Key && !shadowed) {
      AddFileKey(pos, CutAtNul(line.name));
    }
    if (line.kind != LineKind::Blank && !sections_.empty()) sections_.back().insert_at = bounds.next;
    open_end_ = !bounds.has_break;
    pos = bounds.next;
  }
  if (keys_.capacity() > keys_.size() + keys_.size() / 4) keys_.shrink_to_fit();
}

// Adds the section read at `header`; indexes it and answers true unless an earlier one has its name.
bool Document::OpenSection(std::uint64_t header) {
  std::uint32_t s = static_cast<std::uint32_t>(sections_.size());
  sections_.push_back({header, static_cast<std::uint32_t>(keys_.size()), 0, kNone, 0});
  file_sections_ = s + 1;
  std::string_view name = SectionName(s);
  std::uint64_t hash = SectionHash(s);
  auto same = [&](std::uint32_t other) { return NamesEqual(SectionName(other), name, code_page_); };
  return section_index_.InsertIfAbsent(hash, s, same, [this](std::uint32_t e) { return SectionHash(e); });
}

// Adds a key of the last section read; only the first key of a name is indexed.
void Document::AddFileKey(std::uint64_t line, std::string_view name) {
  std::uint32_t s = file_sections_ - 1;
  std::uint32_t k = static_cast<std::uint32_t>(keys_.size());
  keys_.push_back(line);
  file_keys_ = k + 1;
  ++sections_[s].key_count;
  std::uint64_t hash = KeyHash(s, name);
  auto same = [&](std::uint32_t other) {
    return KeyIn(other, s) && NamesEqual(CutAtNul(KeyLine(other).name), name, code_page_);
  };
  key_index_.InsertIfAbsent(hash, k, same, [this](std::uint32_t e) { return KeyHashOf(e); });
}

std::string_view Document::LineText(LineRef line) const {
  if (line & kWritten) return written_[line & ~kWritten];
  LineBounds bounds = FindLineEnd(text_, line, code_page_);
  return std::string_view(text_).substr(line, bounds.end - line);
}

std::string_view Document::SectionName(std::uint32_t s) const {
  return CutAtNul(ParseLine(LineText(sections_[s].header), code_page_).name);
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
  auto same = [&](std::uint32_t s) { return NamesEqual(SectionName(s), name, code_page_); };
  return section_index_.Find(NameHash(name, code_page_), same);
}

std::uint32_t Document::FindKey(std::uint32_t s, std::string_view name) const {
  auto same = [&](std::uint32_t k) {
    return KeyIn(k, s) && NamesEqual(CutAtNul(KeyLine(k).name), name, code_page_);
  };
  return key_index_.Find(KeyHash(s, name), same);
}

std::vector<std::uint32_t> Document::KeysOf(std::uint32_t s) const {
  const Section& sec = sections_[s];
  std::vector<std::uint32_t> keys;
  std::size_t added = sec.added == kNone ? 0 : added_keys_[sec.added].size();
  keys.reserve(sec.key_count + added);
  for (std::uint32_t k = sec.first_key; k < sec.first_key + sec.key_count; ++k) keys.push_back(k);
  if (added) keys.insert(keys.end(), added_keys_[sec.added].begin(), added_keys_[sec.added].end());
  return keys;
}

}  // namespace q4t::ini
