#include "cli/reporter.h"

#include <algorithm>

namespace q4t::cli {

void Reporter::Tell(const std::string& text, Stream stream) {
  ClearProgress();
  messages_.push_back(text);
  host_.Write(json_ ? Stream::Err : stream, text + "\n");
}

void Reporter::Print(const std::string& text) {
  // A plan or the usage is what the user asked for: a script reads it from "messages" too.
  messages_.push_back(text.ends_with('\n') ? text.substr(0, text.size() - 1) : text);
  ClearProgress();
  host_.Write(json_ ? Stream::Err : Stream::Out, text);
}

void Reporter::ShowProgress(const std::string& line) {
  // Spaces over what a longer line left (a count of fewer digits never is: the total is fixed).
  const std::string padding(progress_width_ > line.size() ? progress_width_ - line.size() : 0, ' ');
  host_.Write(Stream::Err, "\r" + line + padding);
  progress_width_ = std::max(progress_width_, line.size());
}

void Reporter::ClearProgress(std::size_t also) {
  const std::size_t width = progress_width_ + also;
  progress_width_ = 0;
  if (width > 0) host_.Write(Stream::Err, "\r" + std::string(width, ' ') + "\r");
}

}  // namespace q4t::cli
