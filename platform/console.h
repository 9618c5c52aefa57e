// The terminal, for the command line: whether a stream is a terminal, text out in the
// terminal's own encoding (the backend's, in backend.h), a line in.
#pragma once

#include <string>

#include "platform/backend.h"

namespace q4t {

// One line from standard input, without its line end (LF or CR LF); false at end of input.
bool ReadTerminalLine(std::string& line);

}  // namespace q4t
