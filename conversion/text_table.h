// A table of texts in Japanese and English, one row per value of an enum, in the enum's order,
// so that a text is found by its value alone. The core's table (message_texts.cpp) and the
// command line's (cli/command_texts.cpp) are both of this kind.
#pragma once

#include <cstddef>

#include "conversion/language.h"

namespace q4t {

template <class Id>
struct TextRow {
  Id id;
  const char* ja;
  const char* en;
  constexpr const char* In(Language language) const { return language == Language::Japanese ? ja : en; }
};

// Whether row i holds the text of value i and `last`, the enum's last value, has the last row:
// a row left out, added twice or out of place would hand a value another value's text.
template <class Id, std::size_t N>
constexpr bool RowsFollow(const TextRow<Id> (&rows)[N], Id last) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].id) != i) return false;
  return N == 1 + static_cast<std::size_t>(last);
}

// The text of `id` in `language`, from a table that RowsFollow has checked.
template <class Id, std::size_t N>
constexpr const char* TextOf(const TextRow<Id> (&rows)[N], Id id, Language language) {
  return rows[static_cast<std::size_t>(id)].In(language);
}

}  // namespace q4t
