#include "conversion/packed_rows.h"

#include <algorithm>

namespace q4t::packed {

// Seven bits a byte, the high bit set on every byte but the last: a count below 128 (every
// shared prefix and rest of an ordinary path) takes one byte.
void PutCount(std::string& out, std::size_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

std::size_t TakeCount(const char*& at) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return n;
  }
}

void PutText(std::string& out, const std::string& previous, const std::string& text) {
  const std::size_t limit = std::min(previous.size(), text.size());
  const std::size_t shared = static_cast<std::size_t>(
      std::mismatch(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(limit), previous.begin()).first -
      text.begin());
  PutCount(out, shared);
  PutCount(out, text.size() - shared);
  out.append(text, shared);
}

void TakeText(const char*& at, std::string& previous) {
  const std::size_t shared = TakeCount(at);
  const std::size_t rest = TakeCount(at);
  previous.resize(shared);
  previous.append(at, rest);
  at += rest;
}

}  // namespace q4t::packed
