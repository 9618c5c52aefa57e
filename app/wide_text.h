// Text for the W functions. The core's texts are UTF-8 and its user IDs are bytes in the
// settings file's code page; both become UTF-16 only here, on their way to the screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

inline std::wstring WideFromUtf16(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

inline std::wstring WideFromUtf8(std::string_view utf8) {
  auto text = q4t::Utf8ToUtf16(utf8, /*lenient=*/true);
  return text ? WideFromUtf16(*text) : std::wstring();
}

// For display only: undecodable bytes show as U+FFFD.
inline std::wstring WideFromAnsi(std::string_view ansi, unsigned code_page) {
  auto text = q4t::AnsiToUtf16(ansi, code_page, /*lenient=*/true);
  return text ? WideFromUtf16(*text) : std::wstring();
}

inline std::string Utf8FromWide(const std::wstring& text) {
  return q4t::Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}
