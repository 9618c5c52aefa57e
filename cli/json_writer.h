// Writes a JSON object out in pieces as it goes, a list row by row, each row dumped on its own
// and dropped: held whole as a tree of values, the object of a run of 100,000 users would take
// about twice the memory of the settings file once more. What is written is byte for byte what
// dumping the whole object at once with an indent of two gives.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace q4t::cli {

// A list's rows, each handed to `row` in order.
using Rows = std::function<void(const std::function<void(const nlohmann::json&)>& row)>;

// Hands what it wrote to `write` in pieces of about 64 KiB, the last when it is destroyed.
class JsonWriter {
 public:
  explicit JsonWriter(const std::function<void(std::string_view)>& write) : write_(write) {}
  ~JsonWriter() { Flush(); }

  // `value` as a member `depth` levels deep: every line after its first is indented as deep.
  void Value(const nlohmann::json& value, int depth) {
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string indent(2 * depth, ' ');
    for (std::size_t from = 0;;) {
      const std::size_t line_end = text.find('\n', from);
      out_.append(text, from, line_end == std::string::npos ? std::string::npos : line_end + 1 - from);
      if (line_end == std::string::npos) break;
      out_ += indent;
      from = line_end + 1;
    }
    if (out_.size() >= kChunk) Flush();
  }
  // A list `depth` levels deep, one row at a time.
  void List(const Rows& rows, int depth) {
    bool first = true;
    rows([&](const nlohmann::json& row) {
      out_ += first ? "[\n" : ",\n";
      first = false;
      out_.append(2 * (depth + 1), ' ');
      Value(row, depth + 1);
    });
    if (first) {
      out_ += "[]";
    } else {
      out_ += '\n';
      out_.append(2 * depth, ' ');
      out_ += ']';
    }
  }
  void Text(std::string_view text) { out_ += text; }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  void Flush() {
    if (!out_.empty()) write_(out_);
    out_.clear();
  }
  const std::function<void(std::string_view)>& write_;
  std::string out_;
};

}  // namespace q4t::cli
