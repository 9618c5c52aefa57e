/*
 * Finds the lead bytes from which a CodePage is constructed. Get tries the built-in switch first
 * and asks the backend only for an id missing there, so a listed code page scans alike on every
 * platform. Japanese and Utf8 have fixed ids and return a CodePage with no error to handle.
 */
#include "platform/code_page.h"

#include <initializer_list>
#include <utility>

namespace q4t {

namespace {

using Ranges = std::initializer_list<std::pair<unsigned, unsigned>>;

// Both ends of a range count: {0x81, 0x9F} marks 31 bytes. Bytes outside the ranges stay false.
LeadBytes LeadTable(Ranges ranges) {
  LeadBytes lead{};
  // The counter is wider than a byte, so a range ending at 0xFF would still finish.
  for (auto [lo, hi] : ranges)
    for (unsigned b = lo; b <= hi; ++b) lead[b] = true;
  return lead;
}

// An unlisted id returns false and leaves `lead` untouched; a listed single-byte code page returns
// true with an empty table.
bool BuiltInLeadBytes(unsigned id, LeadBytes& lead) {
  switch (id) {
    case 932: lead = LeadTable({{0x81, 0x9F}, {0xE0, 0xFC}}); return true;                 // Shift-JIS
    case 936:                                                                              // GBK
    case 949:                                                                              // Unified Hangul
    case 950: lead = LeadTable({{0x81, 0xFE}}); return true;                               // Big5
    case 1361: lead = LeadTable({{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}); return true;  // Johab
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 858:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
    case 874:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 20127:
    case 20866:
    case 21866:
    case 28591:
    case 28592:
    case 28593:
    case 28594:
    case 28595:
    case 28596:
    case 28597:
    case 28598:
    case 28599:
    case 28603:
    case 28605:
    case 65001:  // UTF-8: no byte of a multibyte sequence is ASCII, so no rule needs lead bytes
      lead = {};
      return true;
    default: return false;
  }
}

}  // namespace

Result<CodePage> CodePage::Get(unsigned id) {
  LeadBytes lead{};
  if (BuiltInLeadBytes(id, lead) || OsLeadBytes(id, lead)) return CodePage(id, lead);
  return Error{.kind = Error::Kind::Invalid,
               .operation = "code page",
               .cause = Error::Cause::CodePageUnsupported,
               .code_page = id};
}

// The result can be ignored because 932 has a case in the switch.
CodePage CodePage::Japanese() {
  LeadBytes lead{};
  BuiltInLeadBytes(932, lead);
  return CodePage(932, lead);
}

CodePage CodePage::Utf8() { return CodePage(65001, LeadBytes{}); }

}  // namespace q4t
