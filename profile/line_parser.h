// One line of a profile file, taken apart the way the Windows profile functions see it. Every
// scan walks characters, not bytes: a lead byte always takes the byte after it, so a trail byte
// that happens to be '[', ']', '=', a line break or a letter never acts as one. `code_page` is the code
// page of the text being scanned (UTF-8, with no lead bytes, for a file with a byte-order mark).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/code_page.h"

namespace q4t::ini {

struct LineBounds {
  std::size_t end;   // the line's CR or LF, or the end of the text
  std::size_t next;  // where the following line starts
  bool has_break;    // false only for a last line that runs to the end of the text
};
// Lines end at CR, LF or CRLF.
LineBounds FindLineEnd(std::string_view text, std::size_t begin, const CodePage& code_page);

enum class LineKind { Blank, Section, Key, Bare };

struct Line {
  LineKind kind = LineKind::Blank;
  std::string_view name;   // section or key name, white space trimmed, NUL bytes still in
  std::string_view value;  // key value, white space trimmed, quotes still on; empty for Bare
};
// "[name]" up to the last ']' is a section; otherwise text up to the first '=' is a key name.
// Any other line that is not blank is a bare key: the whole line, trimmed, is its name, and it
// has no value. The real functions find it, answer it as missing (so it hides a later key of its
// name), replace it when that key is written, and leave it out of the key names they list. A key
// whose name starts with ';' is a comment, bare or not.
Line ParseLine(std::string_view line, const CodePage& code_page);

// The line that starts at `begin`: where it ends and what it holds, as FindLineEnd and ParseLine
// would answer. A line of plain bytes (below 0x80) is read in one pass over its bytes, a word
// at a time, that finds its end and its first '=' together: the parser's hot loop.
struct ReadResult {
  LineBounds bounds;
  Line line;
};
ReadResult ParseLineAt(std::string_view text, std::size_t begin, const CodePage& code_page);

// White space at both ends dropped, as around names and values; a trail byte is never taken
// for a space.
std::string_view Trim(std::string_view s, const CodePage& code_page);

// The value as answered: cut at NUL, then one pair of matching ' or " around it removed.
std::string_view AnswerValue(std::string_view raw_value, const CodePage& code_page);
// A section or key name given with a key, as it is looked up: cut at NUL, white space trimmed.
// (A section whose keys are listed is looked up as given, only cut at NUL.)
std::string_view QueryName(std::string_view name, const CodePage& code_page);
// A key whose name starts with ';' is a comment line: found when asked for, never listed.
inline bool IsCommentName(std::string_view name) { return !name.empty() && name[0] == ';'; }

// Names compare ignoring the case of ASCII letters; both bytes of a double-byte character
// must match exactly, so a trail byte that looks like a letter is never folded.
bool NamesEqual(std::string_view a, std::string_view b, const CodePage& code_page);
// The same for names NamesEqual calls equal.
std::uint64_t NameHash(std::string_view name, const CodePage& code_page);

}  // namespace q4t::ini
