// Sections and keys of a profile are numbered with 32 bits: a file of more than four billion keys
// would not fit in memory anyway. One number stands for "none".
#pragma once

#include <cstdint>

namespace q4t::ini {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

}  // namespace q4t::ini
