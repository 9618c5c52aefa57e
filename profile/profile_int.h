// The number in a profile value, read the way GetPrivateProfileIntA reads it.
#pragma once

#include <string_view>

namespace q4t::ini {

// Control characters and spaces are skipped, then one '+' or '-', then a lower-case prefix
// "0x", "0o" or "0b" picks base 16, 8 or 2 (else 10), and digits are taken up to the first
// that does not fit the base. Overflow wraps around modulo 2^32; no digits read as 0.
int ParseProfileInt(std::string_view value);

}  // namespace q4t::ini
