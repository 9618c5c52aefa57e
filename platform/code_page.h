// A multibyte code page as the path rules and the profile engine see it: which bytes begin a
// double-byte character. Strings in the core are bytes in this code page, never re-encoded.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/result.h"

namespace q4t {

class CodePage {
 public:
  // 932 and the other East Asian code pages are built in; on Windows any other code page takes
  // its lead bytes from the system (GetCPInfo). Unknown elsewhere: an Invalid error.
  static Result<CodePage> Get(unsigned id);
  // Shift-JIS (932); always available.
  static CodePage Japanese();

  unsigned id() const { return id_; }
  bool IsLeadByte(unsigned char b) const { return lead_[b]; }
  // Length in bytes of the character starting at s[i]: 2 for a lead byte followed by a byte
  // other than the terminator, else 1. A lone lead byte at the end counts as one character.
  std::size_t CharLength(std::string_view s, std::size_t i) const {
    return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && s[i + 1] != '\0') ? 2 : 1;
  }

 private:
  CodePage(unsigned id, const std::array<bool, 256>& lead) : id_(id), lead_(lead) {}
  unsigned id_;
  std::array<bool, 256> lead_;
  friend struct CodePageBackend;
};

// The code page a Windows A function would use: GetACP() on Windows, 932 elsewhere.
unsigned DefaultAnsiCodePage();

}  // namespace q4t
