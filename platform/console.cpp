// The portable half of the console: reading goes through the C++ streams on every platform.
#include "platform/console.h"

#include <iostream>

namespace q4t {

bool ReadTerminalLine(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace q4t
