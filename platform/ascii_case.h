// ASCII letter case: the only case that the profile functions ignore byte by byte, and that
// the reserved device names and the marker's names are compared in. Bytes above 0x7F stay as
// they are, so a trail byte of a double-byte character never changes.
#pragma once

#include <cstddef>
#include <string_view>

namespace q4t {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// The other way, for a name spelt in other letter case.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace q4t
