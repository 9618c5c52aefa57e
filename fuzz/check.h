// Property checks inside the fuzz targets. A broken property is a finding: under libFuzzer
// the process aborts, so the input is saved as a crash; in the replay test it is a test
// failure naming the input.
#pragma once

#include <string>

namespace q4t::fuzz {

[[noreturn]] void Failed(const char* expression, const char* file, int line, const std::string& detail);

// Bytes shown with every byte outside printable ASCII as \xNN, for messages.
inline std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace q4t::fuzz

#define FUZZ_CHECK(condition, detail) \
  ((condition) ? (void)0 : ::q4t::fuzz::Failed(#condition, __FILE__, __LINE__, (detail)))
