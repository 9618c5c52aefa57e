// The pieces the boxes of the conversion (messages.cpp) and of the revert (revert_messages.cpp)
// are made of: quoted names, user IDs and paths for display, lists cut to fit a screen.
#pragma once

#include <cstddef>
#include <string>

#include "conversion/installation_names.h"
#include "conversion/language.h"
#include "conversion/message_texts.h"
#include "conversion/outcome_terms.h"
#include "platform/result.h"
#include "platform/text.h"

namespace q4t::message_parts {

// Names inside a text stand between double quotes.
inline std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

// Bytes of the settings file's code page, as the box shows them.
inline std::string ForDisplay(const std::string& ansi, unsigned code_page) {
  return AnsiToUtf8ForDisplay(ansi, code_page);
}

// A user ID for display; an empty one is named as such.
inline std::string UserForDisplay(const std::string& user_id, unsigned code_page, Language language) {
  return user_id.empty() ? Say(language, MessageText::EmptyUserId) : ForDisplay(user_id, code_page);
}

// "C:\K\u001.ini (the system's text)": where an operation failed, and why; for a rename,
// "C:\K\a → C:\K\b (...)".
inline std::string PathAndDetail(const Error& error, unsigned code_page, Language language) {
  const std::string why = ErrorDetail(error, language);
  return ForDisplay(error.path, code_page) +
         (error.target.empty() ? std::string() : " → " + ForDisplay(error.target, code_page)) +
         (why.empty() ? std::string() : " (" + why + ")");
}

// Lines of the items of a list for which `shown` holds, cut to `limit` entries with the number
// of the rest, so a box stays on screen. Only the lines shown are made: a list may hold every
// user of a 100,000-user file.
template <class Items, class Shown, class Line>
std::string LinesWhere(Language language, const Items& items, Shown shown, Line line, std::size_t limit = 20) {
  const std::string bullet = Say(language, MessageText::ListBullet);
  std::string out;
  std::size_t total = 0;
  for (const auto& item : items) {
    if (!shown(item)) continue;
    if (total++ < limit) out += bullet + line(item);
  }
  if (total > limit) out += Say(language, MessageText::ListMore, {std::to_string(total - limit)});
  return out;
}

// The same for every item of the list.
template <class Items, class Line>
std::string Lines(Language language, const Items& items, Line line, std::size_t limit = 20) {
  return LinesWhere(
      language, items, [](const auto&) { return true; }, line, limit);
}

}  // namespace q4t::message_parts
