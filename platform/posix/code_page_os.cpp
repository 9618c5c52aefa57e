#include "platform/backend.h"

namespace q4t {

// Only the built-in code pages are known here.
bool OsLeadBytes(unsigned, LeadBytes&) { return false; }

unsigned DefaultAnsiCodePage() { return 932; }

}  // namespace q4t
