// Shared helpers for the profile engine's tests: fixtures from the repository, and byte strings
// shown with their non-printable bytes escaped so a failure says which byte differs.
#pragma once

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile/profile.h"

namespace q4t::testing {

inline std::string FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(Q4T_SOURCE_DIR) + "/tests/profile/fixtures/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline Profile LoadFixture(const std::string& name) {
  std::string bytes = FixtureBytes(name);
  if (bytes.empty()) ADD_FAILURE() << "fixture " << name << " is missing or empty";
  return Profile::Parse(std::move(bytes), CodePage::Japanese());
}

// UTF-16 text as little-endian bytes behind a byte-order mark.
inline std::string Utf16Le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// Non-printable bytes as \xNN; the middle of a long string as its length and a checksum, so a
// difference there still shows without filling the screen.
inline std::string Escaped(const std::string& s) {
  if (s.size() > 160) {
    unsigned long long sum = 1469598103934665603ull;
    for (unsigned char c : s) sum = (sum ^ c) * 1099511628211ull;
    return Escaped(s.substr(0, 60)) + "...(" + std::to_string(s.size()) + " bytes, checksum " +
           std::to_string(sum % 1000000007) + ")..." + Escaped(s.substr(s.size() - 40));
  }
  std::string out;
  char hex[8];
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

inline std::string Escaped(const std::optional<std::string>& s) {
  return s ? "\"" + Escaped(*s) + "\"" : std::string("(missing)");
}

inline std::string Escaped(const std::vector<std::string>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "|" : "") + Escaped(names[i]);
  return out + "]";
}

// Shift-JIS spellings used across the tests, named by the byte that makes them interesting.
inline const std::string kSoft = "\x83\x5c\x83\x74\x83\x67";  // ソフト, trail byte '\'
inline const std::string kHyouji = "\x95\x5c\x8e\xa6";        // 表示, trail byte '\'
inline const std::string kSo = "\x83\x5c";                    // ソ
inline const std::string kZero = "\x83\x5b\x83\x8d";          // ゼロ, trail byte '['
inline const std::string kZe = "\x83\x5b";                    // ゼ
inline const std::string kZo = "\x83\x5d";                    // ゾ, trail byte ']'
inline const std::string kDi = "\x83\x61";                    // ヂ, trail byte 'a'
inline const std::string kA = "\x83\x41";                     // ア, ヂ with its trail byte upper-cased
inline const std::string kEsa = "\x89\x61";                   // 餌, trail byte 'a'
inline const std::string kIn = "\x89\x41";                    // 陰, 餌 with its trail byte upper-cased
inline const std::string kFullA = "\x82\x60";                 // Ａ
inline const std::string kFullSmallA = "\x82\x81";            // ａ
inline const std::string kIdeographicSpace = "\x81\x40";      // U+3000

}  // namespace q4t::testing
