// Profile files written from nothing, as a run writes one per user: their bytes built in one
// pass instead of through a parsed, edited and rendered profile.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"

namespace q4t {

// The bytes that Profile::Empty(code_page), then Set(section, key, value) for every entry in turn,
// then Serialize() give: the section's header line, then a line per key in the order first
// written, a later value of the same key (ignoring case) replacing the earlier one.
std::string NewProfileBytes(std::string_view section,
                            const std::vector<std::pair<std::string_view, std::string_view>>& entries,
                            const CodePage& code_page);

// Whether a plain "key=value" line could read back other than `value`: reading trims white
// space and the other control characters from a value's ends and takes off one pair of quotes.
bool ValueMayLoseItsEnds(std::string_view value);

// What to Set so that the key reads back as exactly `value`. A plain "key=value" line loses white
// space at either end of a value and one pair of quotes around it; such a value is written
// between quotes, which reading takes off again.
std::string ExactValue(std::string_view key, std::string_view value, const CodePage& code_page);

}  // namespace q4t
