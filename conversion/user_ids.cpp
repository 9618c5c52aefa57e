#include "conversion/user_ids.h"

#include <algorithm>
#include <functional>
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

std::uint64_t HashOf(const std::u16string& key) { return std::hash<std::u16string>{}(key); }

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

IdsIgnoringCase::IdsIgnoringCase(const std::vector<std::string>& in_file, const CodePage& code_page)
    : in_file_(in_file), code_page_(code_page.id()) {
  entries_.reserve(in_file.size());
  for (std::size_t i = 0; i < in_file.size(); ++i)
    entries_.push_back({HashOf(FoldCaseKey(in_file[i], code_page_)), static_cast<std::uint32_t>(i)});
  // By hash, then by place in the file: of the IDs with one key, the first in the file is met first.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
  });
}

bool IdsIgnoringCase::Take(const std::string& id) {
  const std::u16string key = FoldCaseKey(id, code_page_);
  const std::uint64_t hash = HashOf(key);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), hash,
                             [](const Entry& e, std::uint64_t h) { return e.hash < h; });
  // Equal hashes are told apart by the keys themselves, so two IDs are taken for one only when
  // they are equal ignoring case.
  std::string_view first;
  bool* taken = nullptr;
  for (; it != entries_.end() && it->hash == hash && !taken; ++it) {
    const std::string& spelling = in_file_[it->index];
    if (spelling == id || FoldCaseKey(spelling, code_page_) == key) {
      first = spelling;
      taken = &it->taken;
    }
  }
  if (!taken) {
    auto [other, _] = not_in_file_.try_emplace(key, NotInFile{id});
    first = other->second.first;
    taken = &other->second.taken;
  }
  if (first != id || *taken) return false;
  *taken = true;
  return true;
}

}  // namespace q4t
