// The encodings a profile file can come in. A file that starts with a UTF-8 or UTF-16
// byte-order mark is worked on as UTF-8 (its structure is ASCII, and UTF-8 never hides an ASCII
// byte inside a character) and its names and values are handed out in the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace q4t::ini {

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// The encoding that the file's byte-order mark names; Ansi when it has none.
Encoding EncodingOf(std::string_view bytes);
// A file without a byte-order mark that is valid UTF-8 with at least one character beyond
// ASCII: Windows reads it in the ANSI code page all the same, where its non-ASCII names
// become other characters.
bool LooksLikeUtf8WithoutMark(std::string_view bytes);
// The code page of the working text: `ansi` for an ANSI file, else UTF-8.
CodePage WorkingCodePage(Encoding encoding, const CodePage& ansi);

struct WorkingText {
  Encoding encoding = Encoding::Ansi;
  std::string text;  // ANSI bytes as read, or UTF-8 without the mark
};

WorkingText DecodeFile(std::string bytes);
// The file's bytes again, with the mark it had.
std::string EncodeFile(std::string text, Encoding encoding);

// Working text to the caller's ANSI code page, and back. Identity for ANSI files.
std::string ToAnsi(std::string_view text, Encoding encoding, unsigned code_page);
std::string FromAnsi(std::string_view ansi, Encoding encoding, unsigned code_page);

// Stored text of a file in `from` (ANSI bytes, or UTF-8 for a file with a mark) as a file in `to`
// stores it; nullopt when `to` cannot hold one of its characters, or `text` does not decode.
std::optional<std::string> Recode(std::string_view text, Encoding from, Encoding to, unsigned code_page);

}  // namespace q4t::ini
