// One line of a profile file, taken apart the way the Windows profile functions see it. Every
// scan walks characters, not bytes: a lead byte always takes the byte after it, so a trail byte
// that happens to be '[', ']', '=', a line break or a letter never acts as one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace q4t::ini {

// Which bytes begin a double-byte character in the text being scanned (none for UTF-8).
using LeadTable = std::array<bool, 256>;

inline bool IsLead(const LeadTable& lead, char c) { return lead[static_cast<unsigned char>(c)]; }

// Length of the character at s[i]: a lead byte takes the next byte unless that is NUL or absent.
inline std::size_t CharLen(std::string_view s, std::size_t i, const LeadTable& lead) {
  return (IsLead(lead, s[i]) && i + 1 < s.size() && s[i + 1] != '\0') ? 2 : 1;
}

struct LineBounds {
  std::size_t end;   // the line's CR or LF, or the end of the text
  std::size_t next;  // where the following line starts
  bool has_break;    // false only for a last line that runs to the end of the text
};
// Lines end at CR, LF or CRLF.
LineBounds FindLineEnd(std::string_view text, std::size_t begin, const LeadTable& lead);

enum class LineKind { Blank, Section, Key, Other };

struct Line {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, white space trimmed, NUL bytes still in
  std::string_view value;  // key value, white space trimmed, quotes still on
};
// "[name]" up to the last ']' is a section; otherwise text up to the first '=' is a key name.
// A line without either is neither, and a key whose name starts with ';' is a comment.
Line ParseLine(std::string_view line, const LeadTable& lead);

// A name or value as the A functions hand it out: up to its first NUL.
std::string_view CutAtNul(std::string_view s);
// The value as answered: cut at NUL, then one pair of matching ' or " around it removed.
std::string_view AnswerValue(std::string_view raw_value, const LeadTable& lead);
// A section or key name given with a key, as it is looked up: cut at NUL, white space trimmed.
// (A section whose keys are listed is looked up as given, only cut at NUL.)
std::string_view QueryName(std::string_view name, const LeadTable& lead);
// A key whose name starts with ';' is a comment line: found when asked for, never listed.
inline bool IsCommentName(std::string_view name) { return !name.empty() && name[0] == ';'; }

// Names compare ignoring the case of ASCII letters; both bytes of a double-byte character
// must match exactly, so a trail byte that looks like a letter is never folded.
bool NamesEqual(std::string_view a, std::string_view b, const LeadTable& lead);
std::uint64_t NameHash(std::string_view name, const LeadTable& lead);

}  // namespace q4t::ini
