// The terminal, for the command line: whether a stream is a terminal, text out in the
// terminal's own encoding, a line in.
#pragma once

#include <string>
#include <string_view>

namespace q4t {

enum class Stream { Out, Err };

// Prepares the process's console (locale on POSIX). Call once at start.
void InitConsole();
bool IsTerminal(Stream stream);
bool StdinIsTerminal();
// Writes UTF-8 text, converted to what the terminal shows (UTF-16 to a Windows console; the
// locale's encoding elsewhere). Text for a pipe or file is written as UTF-8.
void WriteText(Stream stream, std::string_view utf8);
// One line from standard input, without its line end; false at end of input.
bool ReadLine(std::string& line);
// Changes the process's current directory; false with `error` (UTF-8) when it cannot.
bool ChangeDirectory(const std::string& native_path, std::string& error);

}  // namespace q4t
