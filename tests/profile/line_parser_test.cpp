// The parser's one-pass reading of a line (ParseLineAt) answers as finding the line's end and
// taking the line apart separately do, wherever the line starts against the eight-byte words
// it is read in, whatever control bytes, white space and high bytes it holds.
#include "profile/line_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace q4t::ini {
namespace {

using namespace std::string_literals;

TEST(LineParserTest, OnePassReadingAnswersAsEndAndLineApart) {
  const std::vector<std::string> lines = {
      "Key=value",
      "Key12=value 60000",
      "\tKey\v=\fvalue\t",
      " \x0b\x0c Key = value with spaces  ",
      "Key=\x01\x02value\x0e\x0f",
      "Ke\0y=val\0ue"s,
      "[section]",
      " [ sec\ttion ] tail=1",
      "no equals here at all",
      " \tbare \x82\xa0 words\x81\x40\t",  // no '=', a two-byte space at the end
      "   ",
      "",
      "=value",
      "Key=",
      "Long key name over eight bytes=and a value well over eight bytes too",
      "Key=\x82\xa0\x95\x5c",     // two-byte characters, a trail byte '\'
      "\x83=x=y",                 // a lead byte whose second byte is '='
      "Key=ends in a lead \x81",  // a lead byte before the line break takes it
      "K\tey=v\x7f",
  };
  const std::vector<std::string> breaks = {"\r\n", "\n", "\r", "\n\r", ""};
  const CodePage code_page = CodePage::Japanese();
  for (const std::string& line : lines)
    for (const std::string& line_break : breaks)
      for (std::size_t before = 0; before <= 9; ++before) {
        const std::string text = std::string(before, 'p') + "\n" + line + line_break + "next=1\r\n";
        const std::size_t begin = before + 1;
        SCOPED_TRACE(::testing::PrintToString(text) + " from " + std::to_string(begin));
        const ReadResult read = ParseLineAt(text, begin, code_page);
        const LineBounds bounds = FindLineEnd(text, begin, code_page);
        const Line apart = ParseLine(std::string_view(text).substr(begin, bounds.end - begin), code_page);
        EXPECT_EQ(read.bounds.end, bounds.end);
        EXPECT_EQ(read.bounds.next, bounds.next);
        EXPECT_EQ(read.bounds.has_break, bounds.has_break);
        EXPECT_EQ(read.line.kind, apart.kind);
        EXPECT_EQ(read.line.name, apart.name);
        EXPECT_EQ(read.line.value, apart.value);
      }
}

TEST(LineParserTest, WhiteSpaceAroundNamesAndValuesIsTrimmed) {
  struct Case {
    std::string line;
    LineKind kind;
    std::string name, value;
  };
  const Case cases[] = {
      {"Key12=value 60000\r\n", LineKind::Key, "Key12", "value 60000"},
      {"\tKey\v=\fvalue\t\r\n", LineKind::Key, "Key", "value"},
      {" \x0b\x0c Key = value with spaces  \n", LineKind::Key, "Key", "value with spaces"},
      {"Key=\x01value\x0e\r\n", LineKind::Key, "Key", "\x01value\x0e"},
      {" [ sec\ttion ] tail=1\r\n", LineKind::Section, "sec\ttion", ""},
      {"\t \r\n", LineKind::Blank, "", ""},
      {" \tno equals \v\r\n", LineKind::Bare, "no equals", ""},
      {"[unclosed\n", LineKind::Bare, "[unclosed", ""},
      {"ends in a lone lead \x83", LineKind::Bare, "ends in a lone lead \x83", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    const ReadResult read = ParseLineAt(c.line, 0, CodePage::Japanese());
    EXPECT_EQ(read.line.kind, c.kind);
    EXPECT_EQ(read.line.name, c.name);
    EXPECT_EQ(read.line.value, c.value);
  }
}

}  // namespace
}  // namespace q4t::ini
