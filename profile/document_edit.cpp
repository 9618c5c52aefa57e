// Writing, the way WritePrivateProfileStringA edits a file on Windows: the key's own line is
// replaced, a new key goes just after the last non-blank line of its section, a new section
// is appended at the end, and each of these lines ends in CR LF (or the break a caller asks for). A removed
// key's line goes with its line break. Nothing else is touched.
#include <algorithm>

#include "profile/document.h"

namespace q4t::ini {

namespace {

struct Splice {
  std::uint64_t at;  // offset in the text
  bool insert;       // keys added to a section (else a replaced or removed key line)
  std::uint32_t id;  // the section, or the key
};

}  // namespace

void Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::uint32_t s = FindSection(section);
  if (s == kNone) s = AddSection(section);
  std::uint32_t k = FindKey(s, key);
  if (k == kNone) {
    AddKey(s, key, value);
  } else {
    ReplaceValue(k, value);
  }
}

void Document::SetFound(std::uint32_t s, std::uint32_t found, std::string_view key, std::string_view value) {
  if (found != kNone && !Gone(found)) {
    ReplaceValue(found, value);
    return;
  }
  // No line of the file holds the name now (removing a key takes every line of its name): only
  // a key written since can.
  const Section& sec = sections_[s];
  if (sec.added != kNone)
    for (std::uint32_t k : added_keys_[sec.added])
      if (!Gone(k) && NamesEqual(CutAtNul(KeyLine(k).name), key, code_page_)) {
        ReplaceValue(k, value);
        return;
      }
  AddKey(s, key, value);
}

void Document::Remove(std::string_view section, std::string_view key) {
  std::uint32_t s = FindSection(section);
  if (s == kNone) return;
  for (std::uint32_t k : KeysOf(s)) {
    if (!NamesEqual(CutAtNul(KeyLine(k).name), key, code_page_)) continue;
    if (gone_.size() < KeyTotal()) gone_.resize(KeyTotal());
    gone_[k] = true;
    // A line of the file that was not replaced yet is dropped through the same splice.
    if (!KeyWritten(k)) replaced_.push_back({KeyOffset(k), k});
  }
}

LineRef Document::Write(std::string line) {
  written_.push_back(std::move(line));
  return kWritten | (written_.size() - 1);
}

// A name or value ending in a lone lead byte is written with a NUL after it, so that the ']',
// '=' or line break written next is not taken into the character; names and values are read up
// to their first NUL, so they read back as they were.
std::uint32_t Document::AddSection(std::string_view name) {
  std::string header;
  header.reserve(name.size() + 3);
  header.append("[").append(name);
  if (code_page_.EndsInLoneLead(name)) header += '\0';
  header.append("]");
  std::uint32_t s = static_cast<std::uint32_t>(sections_.size());
  sections_.push_back({Write(std::move(header)), 0, 0, kNone, 0, 0});
  // Hashed as the header reads back, which is what every later lookup compares against.
  const std::uint64_t hash = SectionHash(s);
  sections_[s].hash = static_cast<std::uint32_t>(hash);
  section_index_.Insert(hash, s, [this](std::uint32_t e) { return std::uint64_t{sections_[e].hash}; });
  return s;
}

void Document::AddKey(std::uint32_t s, std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 3 + value.size());
  line.append(key);
  if (code_page_.EndsInLoneLead(key)) line += '\0';
  line.append("=").append(value);
  if (code_page_.EndsInLoneLead(value)) line += '\0';
  std::uint32_t k = KeyTotal();
  key_written_.resize(std::size_t{k} + 1, kNone);
  key_written_[k] = static_cast<std::uint32_t>(Write(std::move(line)) & ~kWritten);
  written_key_section_.push_back(s);
  Section& sec = sections_[s];
  if (sec.added == kNone) {
    sec.added = static_cast<std::uint32_t>(added_keys_.size());
    added_keys_.emplace_back();
  }
  added_keys_[sec.added].push_back(k);
  if (keys_indexed_) key_index_.Insert(KeyHashOf(k), k, [this](std::uint32_t e) { return KeyHashOf(e); });
}

// The line becomes "name=value", the name spelt as the file has it. A bare key's name may end in
// a lone lead byte (a key line's never does: that byte took the '='), which must not take the
// '=' written after it.
void Document::ReplaceValue(std::uint32_t k, std::string_view value) {
  std::string_view name = KeyLine(k).name;
  std::string line;
  line.reserve(name.size() + 3 + value.size());
  line.append(name);
  if (code_page_.EndsInLoneLead(name)) line += '\0';
  line.append("=").append(value);
  if (code_page_.EndsInLoneLead(value)) line += '\0';
  if (KeyWritten(k)) {
    written_[key_written_[k]] = std::move(line);
    return;
  }
  replaced_.push_back({KeyOffset(k), k});
  if (key_written_.size() < KeyTotal()) key_written_.resize(KeyTotal(), kNone);
  key_written_[k] = static_cast<std::uint32_t>(Write(std::move(line)) & ~kWritten);
}

std::string Document::Render(std::string_view line_break) const {
  std::vector<Splice> splices;
  for (auto [at, k] : replaced_) splices.push_back({at, false, k});
  for (std::uint32_t s = 0; s < file_sections_; ++s)
    if (sections_[s].added != kNone) splices.push_back({sections_[s].insert_at, true, s});
  std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
    return a.at != b.at ? a.at < b.at : a.insert > b.insert;
  });

  // The whole output at once: grown by doubling, a large line would be held up to three times.
  std::size_t size = text_.size() + 3;
  for (const std::string& line : written_) size += line.size() + line_break.size();
  std::string out;
  out.reserve(size);
  bool open = open_end_;  // the output so far ends inside a line
  // Ends the text's last line; a lone lead byte there must not take the line break.
  auto close_line = [&] {
    if (code_page_.EndsInLoneLead(text_)) out += '\0';
    out.append(line_break);
    open = false;
  };
  auto put_line = [&](std::string_view line) { out.append(line).append(line_break); };
  std::size_t pos = 0;
  for (const Splice& sp : splices) {
    out.append(text_, pos, sp.at - pos);
    pos = sp.at;
    if (!sp.insert) {
      LineBounds bounds = FindLineEnd(text_, sp.at, code_page_);
      if (Gone(sp.id)) {
        pos = bounds.next;
        if (!bounds.has_break) open = false;  // the last line went; the one before it ended
        continue;
      }
      out.append(LineText(KeyRef(sp.id)));
      pos = bounds.end;
      continue;
    }
    if (sp.at == text_.size() && open) close_line();
    for (std::uint32_t k : added_keys_[sections_[sp.id].added])
      if (!Gone(k)) put_line(LineText(KeyRef(k)));
  }
  out.append(text_, pos, std::string::npos);
  for (std::uint32_t s = file_sections_; s < sections_.size(); ++s) {
    if (open) close_line();
    put_line(LineText(sections_[s].header));
    if (sections_[s].added == kNone) continue;
    for (std::uint32_t k : added_keys_[sections_[s].added])
      if (!Gone(k)) put_line(LineText(KeyRef(k)));
  }
  return out;
}

}  // namespace q4t::ini
