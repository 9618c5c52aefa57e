#include "cli/reporter.h"

namespace q4t::cli {

void Reporter::Tell(const std::string& text, bool error) {
  messages_.push_back(text);
  host_.Write(json_ || error ? Stream::Err : Stream::Out, text + "\n");
}

void Reporter::Print(const std::string& text) { host_.Write(json_ ? Stream::Err : Stream::Out, text); }

}  // namespace q4t::cli
