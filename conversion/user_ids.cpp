#include "conversion/user_ids.h"

#include <string>

#include "conversion/installation_names.h"
#include "platform/ascii_case.h"
#include "platform/text.h"

namespace q4t {

namespace {

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, alone or before an extension: Windows opens the device.
// It takes the superscript digits COM¹ COM² COM³ LPT¹ LPT² LPT³ for devices too, in whatever
// bytes the code page spells them (0xB9 0xB2 0xB3 in code page 1252).
bool IsDeviceName(std::string_view id, const CodePage& code_page) {
  std::string stem;
  for (char c : id.substr(0, id.find('.'))) stem += AsciiUpper(c);
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();  // "CON .txt" is CON too
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  if (stem.size() < 4 || !(stem.starts_with("COM") || stem.starts_with("LPT"))) return false;
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9') return true;
  if (static_cast<unsigned char>(stem[3]) < 0x80) return false;
  auto digit = AnsiToUtf16(std::string_view(stem).substr(3), code_page.id());
  return digit && digit->size() == 1 &&
         std::u16string_view(u"\u00B9\u00B2\u00B3").find((*digit)[0]) != std::u16string_view::npos;
}

// Bytes that are no text in the code page (a lead byte at the end or before a byte that cannot
// follow it, a code with no character) have no file name on either platform: POSIX names are
// made by converting to UTF-8, and Windows converts an A name to UTF-16 just the same.
bool DecodesInCodePage(std::string_view id, const CodePage& code_page) {
  bool ascii = true;
  for (unsigned char b : id) ascii = ascii && b < 0x80;
  if (ascii) return true;
  auto wide = AnsiToUtf16(id, code_page.id());
  return wide.ok() || wide.error().kind != Error::Kind::Encoding;
}

}  // namespace

std::optional<SkipReason> UnsafeIdReason(std::string_view id, const CodePage& code_page) {
  if (id.empty()) return SkipReason::Empty;
  if (id == "." || id == "..") return SkipReason::DotName;
  if (!DecodesInCodePage(id, code_page)) return SkipReason::NotInCodePage;
  std::size_t last = 0;
  for (std::size_t i = 0; i < id.size(); i += code_page.CharLength(id, i)) {
    last = i;
    if (code_page.CharLength(id, i) == 2) continue;  // a trail byte is never one of the characters below
    unsigned char c = static_cast<unsigned char>(id[i]);
    if (c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return SkipReason::BadCharacter;
  }
  if (code_page.CharLength(id, last) == 1 && (id[last] == ' ' || id[last] == '.'))
    return SkipReason::TrailingSpaceOrDot;
  if (IsDeviceName(id, code_page)) return SkipReason::DeviceName;
  if (EqualsIgnoringAsciiCase(id, kSettingsName)) return SkipReason::SettingsName;
  return std::nullopt;
}

}  // namespace q4t
