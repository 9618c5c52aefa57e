/*
 * Reads a number from text in one pass: a shared index moves past blanks, sign and prefix, then
 * digits accumulate.
 */
#include "profile/profile_int.h"

#include <cstdint>

namespace q4t::ini {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above every base, so a non-digit ends the number just as a digit too large for the base does.
  return 99;
}

unsigned BaseOfPrefix(std::string_view v, std::size_t& i) {
  // The length test keeps v[i + 1] in range: a lone "0" stays decimal.
  if (i + 1 >= v.size() || v[i] != '0') return 10;
  switch (v[i + 1]) {
    case 'x': i += 2; return 16;
    case 'o': i += 2; return 8;
    case 'b': i += 2; return 2;
    default: return 10;
  }
}

}  // namespace

int ParseProfileInt(std::string_view v) {
  std::size_t i = 0;
  while (i < v.size() && static_cast<unsigned char>(v[i]) <= ' ') ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  unsigned base = BaseOfPrefix(v, i);
  std::uint32_t n = 0;
  for (; i < v.size(); ++i) {
    int d = DigitValue(v[i]);
    if (d >= static_cast<int>(base)) break;
    n = n * base + static_cast<std::uint32_t>(d);
  }
  // Negated while unsigned, which cannot overflow: "-2147483648" gives n = 0x80000000, its own
  // negation modulo 2^32.
  if (negative) n = 0u - n;
  return static_cast<int>(n);
}

}  // namespace q4t::ini
