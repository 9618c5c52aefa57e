// Under libFuzzer a broken property aborts, so that the input is kept as a crash.
#include <cstdio>
#include <cstdlib>

#include "fuzz/check.h"

namespace q4t::fuzz {

void Failed(const char* expression, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, expression, detail.c_str());
  std::abort();
}

}  // namespace q4t::fuzz
