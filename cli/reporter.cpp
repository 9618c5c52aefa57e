#include "cli/reporter.h"

namespace q4t::cli {

void Reporter::Tell(const std::string& text, bool error) {
  messages_.push_back(text);
  host_.Write(json_ || error ? Stream::Err : Stream::Out, text + "\n");
}

void Reporter::Print(const std::string& text) {
  // A plan or the usage is what the user asked for: a script reads it from "messages" too.
  messages_.push_back(text.ends_with('\n') ? text.substr(0, text.size() - 1) : text);
  host_.Write(json_ ? Stream::Err : Stream::Out, text);
}

}  // namespace q4t::cli
