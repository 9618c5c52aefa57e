// Conversions at the edges: between the settings file's code page and Unicode. The core keeps
// bytes; only file names (POSIX), display (the dialog, the terminal) and byte-order-marked
// profile files go through here.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/result.h"

namespace q4t {

// AnsiToUtf16 and Utf16ToAnsi, the code page conversions themselves, are the backend's
// (backend.h): MultiByteToWideChar on Windows, iconv elsewhere.

// UTF-8 <-> UTF-16, portable. Invalid UTF-8 is an Encoding error unless `lenient` (U+FFFD).
Result<std::u16string> Utf8ToUtf16(std::string_view utf8, bool lenient = false);
std::string Utf16ToUtf8(std::u16string_view text);
// Whether `bytes` are valid UTF-8 throughout (no overlong form, no surrogate).
bool IsUtf8(std::string_view bytes);

// Convenience for display: ANSI bytes to UTF-8, undecodable bytes shown as U+FFFD.
std::string AnsiToUtf8ForDisplay(std::string_view ansi, unsigned code_page);

// Case-insensitive key of a name, the way Windows file systems compare names: the name in
// UTF-16, upper-cased for ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width
// Latin letters. A name that does not decode is keyed by its raw bytes, unfolded (a trail byte
// may look like an ASCII letter), so it equals only itself.
std::u16string FoldCaseKey(std::string_view ansi, unsigned code_page);

}  // namespace q4t
