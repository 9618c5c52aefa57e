#include <array>

#include "platform/code_page.h"

namespace q4t {

// Only the built-in code pages are known here.
bool OsLeadBytes(unsigned, std::array<bool, 256>&) { return false; }

unsigned DefaultAnsiCodePage() { return 932; }

}  // namespace q4t
