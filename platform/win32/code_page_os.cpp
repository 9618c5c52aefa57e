/*
 * Asks Windows for a code page's lead bytes and for the system's ANSI code page.
 */
#include <windows.h>

#include "platform/backend.h"

namespace q4t {

bool OsLeadBytes(unsigned id, LeadBytes& lead) {
  CPINFO info;
  if (!IsValidCodePage(id) || !GetCPInfo(id, &info)) return false;
  lead = {};
  // LeadByte holds inclusive first-last pairs; a zero first byte ends the list.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[b] = true;
  return true;
}

unsigned DefaultAnsiCodePage() { return GetACP(); }

}  // namespace q4t
