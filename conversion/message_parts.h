// The pieces the boxes of the conversion (messages.cpp) and of the revert (revert_messages.cpp)
// are made of: quoted names, user IDs and paths for display, lists cut to fit a screen.
#pragma once

#include <cstddef>
#include <string>

#include "conversion/installation_names.h"
#include "conversion/language.h"
#include "conversion/message_texts.h"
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

// "C:\K\u001.ini (the system's text)": where an operation failed, and why.
inline std::string PathAndDetail(const Error& error, unsigned code_page) {
  return ForDisplay(error.path, code_page) +
         (error.detail.empty() ? std::string() : " (" + error.detail + ")");
}

// Lines of a list, cut to `limit` entries with the number of the rest, so a box stays on screen.
// `line` answers an empty text for an item that takes no line.
template <class Items, class Line>
std::string Lines(Language language, const Items& items, Line line, std::size_t limit = 20) {
  const std::string bullet = Say(language, MessageText::ListBullet);
  std::string out;
  std::size_t shown = 0, total = 0;
  for (const auto& item : items) {
    std::string text = line(item);
    if (text.empty()) continue;
    ++total;
    if (shown < limit) {
      out += bullet + text;
      ++shown;
    }
  }
  if (total > shown) out += Say(language, MessageText::ListMore, {std::to_string(total - shown)});
  return out;
}

}  // namespace q4t::message_parts
