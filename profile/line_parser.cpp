#include "profile/line_parser.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/ascii_case.h"

namespace q4t::ini {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each byte of `w` that equals `c` (exact for the lowest such byte, which is
// all the callers use).
std::uint64_t BytesEqual(std::uint64_t w, char c) {
  const std::uint64_t x = w ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & kHighBits;
}

// The first position at or after `i` that holds CR, LF or a byte of 0x80 or above; the size of
// `s` when there is none. Eight bytes at a time: most of a settings file is plain ASCII.
std::size_t SkipPlainBytes(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      const std::uint64_t hit = BytesEqual(w, '\n') | BytesEqual(w, '\r') | (w & kHighBits);
      if (hit != 0) return i + static_cast<std::size_t>(std::countr_zero(hit) / 8);
    }
  }
  for (; i < n; ++i) {
    const char c = s[i];
    if (c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 0x80) break;
  }
  return i;
}

// Whether any character of `s` may be two bytes long, so that scans must walk it character by
// character. Only a lead byte makes one.
bool HasLeadByte(std::string_view s, const CodePage& code_page) {
  if (!code_page.LeadBytesAreHigh()) return true;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (w & kHighBits) break;
  }
  for (; i < s.size(); ++i)
    if (code_page.IsLeadByte(static_cast<unsigned char>(s[i]))) return true;
  return false;
}

// The white space the profile functions trim around names and values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::size_t SkipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

// Drops trailing white space; a space that is the trail byte of a character stays.
std::string_view TrimEnd(std::string_view s, const CodePage& code_page) {
  std::size_t keep = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = code_page.CharLength(s, i);
    if (n == 2 || !IsSpace(s[i])) keep = i + n;
    i += n;
  }
  return s.substr(0, keep);
}

}  // namespace

std::string_view Trim(std::string_view s, const CodePage& code_page) {
  return TrimEnd(s.substr(SkipSpace(s, 0)), code_page);
}

LineBounds FindLineEnd(std::string_view text, std::size_t begin, const CodePage& code_page) {
  const std::size_t n = text.size();
  std::size_t i = begin;
  if (code_page.LeadBytesAreHigh()) {
    // Bytes below 0x80 are characters of their own: skip them in bulk, and walk each higher
    // byte as the character it begins.
    for (i = SkipPlainBytes(text, i); i < n; i = SkipPlainBytes(text, i)) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        std::size_t next = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
        return {i, next, true};
      }
      i += code_page.CharLength(text, i);
    }
    return {n, n, false};
  }
  while (i < n) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      std::size_t next = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
      return {i, next, true};
    }
    i += code_page.CharLength(text, i);
  }
  return {n, n, false};
}

namespace {

// ParseLine for a line in which every character is one byte: the same rules, with byte
// searches in place of the character walk.
// `equals`: where the first '=' is, or npos; found already by the caller's scan.
Line ParseSingleByteLine(std::string_view line, std::size_t equals) {
  // Most lines start with a name and have no white space around their value: the scans for
  // it are skipped after one look at the byte.
  std::size_t p = !line.empty() && IsSpace(line[0]) ? SkipSpace(line, 0) : 0;
  if (p == line.size()) return {LineKind::Blank, {}, {}};
  auto trim_end = [](std::string_view s) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
  };
  auto trim_start = [](std::string_view s) {
    return !s.empty() && IsSpace(s.front()) ? s.substr(SkipSpace(s, 0)) : s;
  };
  if (line[p] == '[') {
    const std::size_t close = line.rfind(']');
    if (close != std::string_view::npos && close > p) {
      std::string_view name = line.substr(p + 1, close - p - 1);
      return {LineKind::Section, trim_end(trim_start(name)), {}};
    }
  }
  if (equals == std::string_view::npos) return {LineKind::Bare, trim_end(line.substr(p)), {}};
  std::string_view value = line.substr(equals + 1);
  return {LineKind::Key, trim_end(line.substr(p, equals - p)), trim_end(trim_start(value))};
}

}  // namespace

Line ParseLine(std::string_view line, const CodePage& code_page) {
  if (!HasLeadByte(line, code_page)) return ParseSingleByteLine(line, line.find('='));
  std::size_t p = SkipSpace(line, 0);
  if (p == line.size()) return {LineKind::Blank, {}, {}};
  if (line[p] == '[') {
    std::size_t close = std::string_view::npos;
    for (std::size_t i = p + 1; i < line.size(); i += code_page.CharLength(line, i))
      if (line[i] == ']') close = i;
    if (close != std::string_view::npos)
      return {LineKind::Section, Trim(line.substr(p + 1, close - p - 1), code_page), {}};
  }
  for (std::size_t i = p; i < line.size(); i += code_page.CharLength(line, i)) {
    if (line[i] == '=')
      return {LineKind::Key, TrimEnd(line.substr(p, i - p), code_page), Trim(line.substr(i + 1), code_page)};
  }
  return {LineKind::Bare, TrimEnd(line.substr(p), code_page), {}};
}

ReadResult ParseLineAt(std::string_view text, std::size_t begin, const CodePage& code_page) {
  const std::size_t n = text.size();
  std::size_t i = begin;
  std::size_t equals = std::string_view::npos;
  if (code_page.LeadBytesAreHigh()) {
    bool stopped = false;
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        // One test for every byte below 0x0E (CR, LF and a few others, rare in a line) or of
        // 0x80 and above; only a word that has one takes the exact tests.
        const std::uint64_t maybe = ((w - kOnes * 0x0E) & ~w & kHighBits) | (w & kHighBits);
        const std::uint64_t stop =
            maybe == 0 ? 0 : BytesEqual(w, '\n') | BytesEqual(w, '\r') | (w & kHighBits);
        if (equals == std::string_view::npos) {
          const std::uint64_t eq = BytesEqual(w, '=');
          if (eq != 0 && (stop == 0 || std::countr_zero(eq) < std::countr_zero(stop)))
            equals = i + static_cast<std::size_t>(std::countr_zero(eq) / 8) - begin;
        }
        if (stop != 0) {
          i += static_cast<std::size_t>(std::countr_zero(stop) / 8);
          stopped = true;
          break;
        }
      }
    }
    for (; !stopped && i < n; ++i) {
      const char c = text[i];
      if (c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 0x80) break;
      if (c == '=' && equals == std::string_view::npos) equals = i - begin;
    }
    if (i == n) return {{n, n, false}, ParseSingleByteLine(text.substr(begin), equals)};
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const std::size_t next = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
      return {{i, next, true}, ParseSingleByteLine(text.substr(begin, i - begin), equals)};
    }
  }
  // A byte of 0x80 or above: the line may hold two-byte characters, walked one by one.
  LineBounds bounds = FindLineEnd(text, begin, code_page);
  return {bounds, ParseLine(text.substr(begin, bounds.end - begin), code_page)};
}

std::string_view AnswerValue(std::string_view raw_value, const CodePage& code_page) {
  std::string_view v = CutAtNul(raw_value);
  if (v.size() < 2 || (v[0] != '"' && v[0] != '\'')) return v;
  const std::size_t last = code_page.LastCharStart(v);
  if (last == v.size() - 1 && v[last] == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

std::string_view QueryName(std::string_view name, const CodePage& code_page) {
  name = CutAtNul(name);
  // A name with no white space at either end is its own query: the walk that tells a trail
  // byte from a space is needed only when the last byte is one.
  if (name.empty() || (!IsSpace(name.front()) && !IsSpace(name.back()))) return name;
  return Trim(name, code_page);
}

namespace {

// 'a'..'z' made upper case in each byte below 0x80 of `w`; other bytes unchanged.
std::uint64_t FoldWord(std::uint64_t w) {
  const std::uint64_t low7 = w & ~kHighBits;
  const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');      // high bit: at least 'a'
  const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);  // high bit: past 'z'
  return w ^ (((from_a ^ past_z) & ~w & kHighBits) >> 2);        // 'a'..'z' lose 0x20
}

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b, const CodePage& code_page) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  // Bytes below 0x80 are characters of their own where lead bytes are high: eight at a time,
  // up to the first higher byte, from which the characters are walked.
  if (code_page.LeadBytesAreHigh()) {
    while (i < a.size()) {
      const std::size_t n = std::min<std::size_t>(8, a.size() - i);
      std::uint64_t wa = 0, wb = 0;
      std::memcpy(&wa, a.data() + i, n);
      std::memcpy(&wb, b.data() + i, n);
      if ((wa | wb) & kHighBits) break;
      if (FoldWord(wa) != FoldWord(wb)) return false;
      i += n;
    }
  }
  while (i < a.size()) {
    if (code_page.CharLength(a, i) == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
    } else {
      if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
      ++i;
    }
  }
  return true;
}

std::uint64_t NameHash(std::string_view name, const CodePage&) {
  // Every byte is folded as if it were an ASCII letter on its own, trail bytes too: names that
  // NamesEqual calls equal still hash alike, and the hash takes the name eight bytes at a time
  // without walking its characters.
  auto fold = FoldWord;
  std::uint64_t h = 0xcbf29ce484222325ull ^ name.size();
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, name.data() + i, 8);
    h = (h ^ fold(w)) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  if (i < name.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, name.data() + i, name.size() - i);
    h = (h ^ fold(w)) * 0x100000001b3ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace q4t::ini
