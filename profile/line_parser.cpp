#include "profile/line_parser.h"

namespace q4t::ini {

namespace {

// The white space the profile functions trim around names and values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t SkipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

// Drops trailing white space; a space that is the trail byte of a character stays.
std::string_view TrimEnd(std::string_view s, const CodePage& cp) {
  std::size_t keep = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = cp.CharLength(s, i);
    if (n == 2 || !IsSpace(s[i])) keep = i + n;
    i += n;
  }
  return s.substr(0, keep);
}

std::string_view Trim(std::string_view s, const CodePage& cp) {
  return TrimEnd(s.substr(SkipSpace(s, 0)), cp);
}

}  // namespace

LineBounds FindLineEnd(std::string_view text, std::size_t begin, const CodePage& cp) {
  const std::size_t n = text.size();
  std::size_t i = begin;
  while (i < n) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      std::size_t next = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
      return {i, next, true};
    }
    i += cp.CharLength(text, i);
  }
  return {n, n, false};
}

Line ParseLine(std::string_view line, const CodePage& cp) {
  std::size_t p = SkipSpace(line, 0);
  if (p == line.size()) return {LineKind::Blank, {}, {}};
  if (line[p] == '[') {
    std::size_t close = std::string_view::npos;
    for (std::size_t i = p + 1; i < line.size(); i += cp.CharLength(line, i))
      if (line[i] == ']') close = i;
    if (close != std::string_view::npos)
      return {LineKind::Section, Trim(line.substr(p + 1, close - p - 1), cp), {}};
  }
  for (std::size_t i = p; i < line.size(); i += cp.CharLength(line, i)) {
    if (line[i] == '=')
      return {LineKind::Key, TrimEnd(line.substr(p, i - p), cp), Trim(line.substr(i + 1), cp)};
  }
  return {LineKind::Other, {}, {}};
}

std::string_view AnswerValue(std::string_view raw_value, const CodePage& cp) {
  std::string_view v = CutAtNul(raw_value);
  if (v.size() < 2 || (v[0] != '"' && v[0] != '\'')) return v;
  const std::size_t last = cp.LastCharStart(v);
  if (last == v.size() - 1 && v[last] == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

std::string_view QueryName(std::string_view name, const CodePage& cp) { return Trim(CutAtNul(name), cp); }

bool NamesEqual(std::string_view a, std::string_view b, const CodePage& cp) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    if (cp.CharLength(a, i) == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
    } else {
      if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
      ++i;
    }
  }
  return true;
}

std::uint64_t NameHash(std::string_view name, const CodePage& cp) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull; };
  for (std::size_t i = 0; i < name.size();) {
    if (cp.CharLength(name, i) == 2) {
      mix(name[i]);
      mix(name[i + 1]);
      i += 2;
    } else {
      mix(FoldAscii(name[i]));
      ++i;
    }
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace q4t::ini
