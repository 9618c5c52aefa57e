// The bytes of a string in a multibyte code page, the one model that the path rules, the
// profile engine and the user ID checks all scan with: which bytes begin a double-byte
// character, how long the character at a position is, where the last one starts, and where a C
// string ends. Strings in the core are bytes in such a code page, never re-encoded.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/backend.h"
#include "platform/result.h"

namespace q4t {

class CodePage {
 public:
  // 932 and the other East Asian code pages are built in; on Windows any other code page takes
  // its lead bytes from the system (GetCPInfo). Unknown elsewhere: an Invalid error.
  static Result<CodePage> Get(unsigned id);
  // Shift-JIS (932); always available.
  static CodePage Japanese();
  // UTF-8 (65001): no byte of a multibyte sequence is ASCII, so no byte counts as a lead byte
  // and every scan for an ASCII byte may go byte by byte.
  static CodePage Utf8();

  unsigned id() const { return id_; }
  bool IsLeadByte(unsigned char b) const { return lead_[b]; }
  // True when every lead byte is 0x80 or above (as in every code page Windows has): then a
  // run of bytes below 0x80 is a run of one-byte characters, and scans may skip through such
  // runs a word at a time, taking character by character only from the first higher byte.
  bool LeadBytesAreHigh() const { return lead_bytes_high_; }
  // Length in bytes of the character starting at s[i]: 2 for a lead byte followed by a byte
  // other than the terminator, else 1. A lone lead byte at the end counts as one character.
  std::size_t CharLength(std::string_view s, std::size_t i) const {
    return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && s[i + 1] != '\0') ? 2 : 1;
  }
  // Where the last character of `s` starts, read from the front (a byte on its own cannot
  // tell whether it is a trail byte); npos for an empty string.
  std::size_t LastCharStart(std::string_view s) const {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) last = i;
    return last;
  }
  // Whether `s` ends in a lead byte with no second byte: whatever is written after it (a ']',
  // an '=', the line break) would be read as its second byte.
  bool EndsInLoneLead(std::string_view s) const {
    // A last byte that is no lead byte ends the text alone or as a second byte: either way no
    // lone lead. Only a lead byte there needs the walk from the front.
    if (s.empty() || !IsLeadByte(static_cast<unsigned char>(s.back()))) return false;
    const std::size_t last = LastCharStart(s);
    return last != std::string_view::npos && IsLeadByte(static_cast<unsigned char>(s[last])) &&
           CharLength(s, last) == 1;
  }

 private:
  CodePage(unsigned id, const LeadBytes& lead) : id_(id), lead_(lead) {
    for (unsigned b = 0; b < 0x80; ++b) lead_bytes_high_ = lead_bytes_high_ && !lead_[b];
  }
  unsigned id_;
  LeadBytes lead_;
  bool lead_bytes_high_ = true;
};

// A string as a C function takes it: up to its first NUL byte. Names, values and paths reach
// the Windows A functions as C strings, so whatever follows a NUL is not part of them.
inline std::string_view CutAtNul(std::string_view s) {
  const std::size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace q4t
