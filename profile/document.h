// A profile file held as its own bytes plus a compact index: where every section header and
// every key line starts (bare keys, lines without '=', among them), and hash sets over their
// case-folded names. Names and values are read
// out of the text again when asked for, so the parsed form stays small beside the file.
// Edits are kept beside the text (replaced lines, lines added to a section, new sections) and
// applied when the file is written out, leaving every other byte as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "profile/file_encoding.h"
#include "profile/line_parser.h"
#include "profile/name_index.h"

namespace q4t::ini {

// Where a line lives: its offset in the text, or, with the top bit set, its number among the
// lines written since the file was read.
using LineRef = std::uint64_t;
constexpr LineRef kWritten = LineRef{1} << 63;

class Document {
 public:
  // `text` in the working encoding; `code_page` its code page (UTF-8 for a file with a byte-order mark).
  Document(WorkingText text, const CodePage& code_page);

  Encoding encoding() const { return encoding_; }
  // The text as parsed; edits never change it.
  const std::string& text() const { return text_; }
  const CodePage& code_page() const { return code_page_; }

  // Names are taken as QueryName gives them, in the working encoding.
  std::uint32_t SectionCount() const { return static_cast<std::uint32_t>(sections_.size()); }
  std::string_view SectionName(std::uint32_t s) const;
  std::uint32_t FindSection(std::string_view name) const;
  std::uint32_t FindKey(std::uint32_t s, std::string_view name) const;
  // The keys of section `s` in file order, then those written since; removed keys are left out.
  // Bare keys are among them (KeyLine says which): a lookup finds them, a listing leaves them out.
  std::vector<std::uint32_t> KeysOf(std::uint32_t s) const;
  // The same keys handed to `visit` one by one, with no list made.
  template <typename Visit>
  void VisitKeys(std::uint32_t s, Visit&& visit) const {
    const Section& sec = sections_[s];
    for (std::uint32_t k = sec.first_key; k < sec.first_key + sec.key_count; ++k)
      if (!Gone(k)) visit(k);
    if (sec.added != kNone)
      for (std::uint32_t k : added_keys_[sec.added])
        if (!Gone(k)) visit(k);
  }
  // How many keys KeysOf(s) lists at most (removed keys still count).
  std::uint32_t KeyCount(std::uint32_t s) const;
  Line KeyLine(std::uint32_t k) const {
    if (k < key_span_.size() && key_span_[k] != kUnpacked && !KeyWritten(k)) {
      const char* at = text_.data() + KeyOffset(k);
      const std::size_t name = key_span_[k] >> kValueBits, value = key_span_[k] & kValueMask;
      return {LineKind::Key, {at, name}, {at + name + 1, value}};
    }
    return LineAt(KeyRef(k));
  }

  // As WritePrivateProfileStringA: replaces the key's line or adds one, adding the section
  // when it is missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Set for a key looked up already, in section `s`: `found` is the key FindKey(s, key) answered
  // then (kNone for none). Edits made since are taken into account: a key removed since is not
  // written to, and a key of the name written since is replaced. Saves reading the section's
  // lines again for a caller that walked them.
  void SetFound(std::uint32_t s, std::uint32_t found, std::string_view key, std::string_view value);
  // Removes every line of the key in the section (duplicates too, so that no later line of
  // the same name is answered instead).
  void Remove(std::string_view section, std::string_view key);
  // The text with every edit applied, in the working encoding; the lines written end in
  // `line_break`.
  std::string Render(std::string_view line_break = "\r\n") const;

 private:
  struct Section {
    LineRef header;
    std::uint32_t first_key = 0;  // keys read from the file: key_at_[first_key, first_key + key_count)
    std::uint32_t key_count = 0;
    std::uint32_t added = kNone;  // its list in added_keys_, once keys were written to it
    // The low half of its name's hash, so that most probes need not read the name again. It is
    // also all the index needs when it grows: a table of 32-bit entry numbers places an entry
    // by no more than the low 32 bits of its hash.
    std::uint32_t hash = 0;
    std::uint64_t insert_at = 0;  // written keys go here: just after its last non-blank line
  };

  // A key line's name and value, kept from the parse so that no walk or lookup takes the line
  // apart again: for a line of the shape "name=value" (the name at the line's start, the value
  // just after the '='), the name's length in the high 6 bits and the value's in the low 10,
  // two bytes a key. Any other line (white space at the start or around the '=', a longer name
  // or value, a bare key) is kUnpacked, and read again when asked for.
  static constexpr unsigned kValueBits = 10;
  static constexpr std::uint16_t kValueMask = (1u << kValueBits) - 1;
  static constexpr std::uint16_t kUnpacked = 0xFFFF;
  static std::uint16_t PackSpan(const char* at, const Line& line);

  void Parse();
  bool OpenSection(std::uint64_t header, std::string_view name);
  void IndexKeys() const;
  std::string_view LineText(LineRef line) const;
  // The line taken apart, in one pass for a line of the file.
  Line LineAt(LineRef line) const;
  std::uint64_t SectionHash(std::uint32_t s) const;
  std::uint64_t KeyHash(std::uint32_t s, std::string_view name) const;
  std::uint64_t KeyHashOf(std::uint32_t k) const;
  std::uint32_t SectionOfKey(std::uint32_t k) const;
  bool KeyIn(std::uint32_t k, std::uint32_t s) const;
  std::uint32_t AddSection(std::string_view name);
  void AddKey(std::uint32_t s, std::string_view key, std::string_view value);
  void ReplaceValue(std::uint32_t k, std::string_view value);
  LineRef Write(std::string line);
  bool Gone(std::uint32_t k) const { return k < gone_.size() && gone_[k]; }
  std::uint32_t KeyTotal() const {
    return file_keys_ + static_cast<std::uint32_t>(written_key_section_.size());
  }
  std::uint64_t KeyOffset(std::uint32_t k) const {
    return key_at_[k] | (key_at_high_.empty() ? 0 : std::uint64_t{key_at_high_[k]} << 32);
  }
  bool KeyWritten(std::uint32_t k) const { return k < key_written_.size() && key_written_[k] != kNone; }
  LineRef KeyRef(std::uint32_t k) const { return KeyWritten(k) ? kWritten | key_written_[k] : KeyOffset(k); }

  Encoding encoding_;
  std::string text_;
  CodePage code_page_;
  bool open_end_ = false;  // the text's last line has no line break

  std::vector<Section> sections_;  // file order, then sections written since
  std::uint32_t file_sections_ = 0;
  // Where each key read from the file starts (keys of the first section of each name): the low
  // 32 bits, and the high 32 bits only for a text over 4 GiB, so that a key costs 4 bytes in
  // every file that fits in 32 bits and still has its full offset in one that does not.
  std::vector<std::uint32_t> key_at_;
  std::vector<std::uint32_t> key_at_high_;
  std::vector<std::uint16_t> key_span_;  // by key read from the file: see PackSpan
  std::uint32_t file_keys_ = 0;
  std::vector<std::uint32_t> written_key_section_;  // section of each key written since
  // The line in written_ of each key, by key, kNone for a line of the file not replaced: sized
  // when the first key is written, so a file only read pays nothing for it.
  std::vector<std::uint32_t> key_written_;
  std::vector<std::vector<std::uint32_t>> added_keys_;
  std::vector<std::string> written_;                               // written lines, without line break
  std::vector<std::pair<std::uint64_t, std::uint32_t>> replaced_;  // file line replaced, by key
  std::vector<bool> gone_;                                         // keys removed, by key
  NameIndex section_index_;
  // The first key of each name in each section, built when a section too long to scan is first
  // searched: most files never need it, and it would be the largest table of all.
  mutable NameIndex key_index_;
  mutable bool keys_indexed_ = false;
};

}  // namespace q4t::ini
