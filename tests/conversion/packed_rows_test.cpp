// The report's packed lists read back exactly the rows that went in, in their order, whatever
// the texts share with the rows before them.
#include "conversion/packed_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/outcomes.h"

namespace q4t {
namespace {

std::vector<WrittenUser> ReadBack(const WrittenUsers& packed) {
  std::vector<WrittenUser> rows;
  for (const WrittenUser& u : packed) rows.push_back(u);
  return rows;
}

void ExpectSame(const std::vector<WrittenUser>& expected, const std::vector<WrittenUser>& got,
                const char* name) {
  ASSERT_EQ(got.size(), expected.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].user_id, expected[i].user_id) << name << " row " << i;
    EXPECT_EQ(got[i].settings_file, expected[i].settings_file) << name << " row " << i;
    EXPECT_EQ(got[i].data_file, expected[i].data_file) << name << " row " << i;
    EXPECT_EQ(got[i].own_data_file, expected[i].own_data_file) << name << " row " << i;
  }
}

TEST(PackedRowsTest, WrittenUsersReadBackAsWritten) {
  const std::string long_path = "C:\\" + std::string(300, 'x') + "\\";  // lengths above 127
  const struct {
    const char* name;
    std::vector<WrittenUser> rows;
  } cases[] = {
      {"none", {}},
      {"one row, every text empty", {{}}},
      {"paths of one folder",
       {{.user_id = "u1", .settings_file = "C:\\K\\u1.ini"},
        {.user_id = "u2", .settings_file = "C:\\K\\u2.ini", .data_file = "D:\\u2.kvt"},
        {.user_id = "u10", .settings_file = "C:\\K\\u10.ini", .own_data_file = "D:\\u10.kvt"}}},
      {"a text that is the start of the one before, and one that the one before starts",
       {{.user_id = "abcdef", .settings_file = "C:\\K\\abcdef.ini"},
        {.user_id = "abc", .settings_file = "C:\\K\\abc"},
        {.user_id = "abcdefgh", .settings_file = "C:\\K\\abcdefgh.ini"},
        {.user_id = "abcdefgh", .settings_file = "C:\\K\\abcdefgh.ini"}}},
      {"a text emptied and filled again",
       {{.user_id = "a", .settings_file = "x", .data_file = "D:\\a.kvt"},
        {.user_id = "b", .settings_file = "x"},
        {.user_id = "c", .settings_file = "x", .data_file = "D:\\a.kvt"}}},
      {"long paths, bytes of the code page's second half and NUL",
       {{.user_id = std::string("\x83\x5C\0z", 4), .settings_file = long_path + "\x83\x5C.ini"},
        {.user_id = "\xFF\x80", .settings_file = long_path + std::string(200, '\xE0')},
        {.user_id = "z", .settings_file = std::string(130, 'q')}}},
  };
  for (const auto& c : cases) {
    WrittenUsers packed;
    for (const WrittenUser& u : c.rows) packed.push_back(u);
    EXPECT_EQ(packed.size(), c.rows.size()) << c.name;
    EXPECT_EQ(packed.empty(), c.rows.empty()) << c.name;
    ExpectSame(c.rows, ReadBack(packed), c.name);
    // Read twice: reading leaves the list as it was.
    ExpectSame(c.rows, ReadBack(packed), c.name);
    if (!c.rows.empty()) {
      EXPECT_EQ(packed.front().settings_file, c.rows.front().settings_file) << c.name;
    }
  }
}

TEST(PackedRowsTest, SkippedUsersKeepTheirReasons) {
  const std::vector<SkippedUser> rows = {{"", SkipReason::Empty},        {"CON", SkipReason::DeviceName},
                                         {"CON", SkipReason::Duplicate}, {"none", SkipReason::NoKeys},
                                         {"COM1", SkipReason::Empty},    {"long", SkipReason::PathTooLong}};
  const SkippedUsers packed = {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5]};
  std::vector<SkippedUser> got;
  for (const SkippedUser& s : packed) got.push_back(s);
  ASSERT_EQ(got.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(got[i].user_id, rows[i].user_id) << i;
    EXPECT_EQ(got[i].reason, rows[i].reason) << i;
  }
}

// A list moved from is empty and the moved-to list reads on from the start; a list copied reads
// the same as its source.
TEST(PackedRowsTest, MovedAndCopiedLists) {
  WrittenUsers first = {{.user_id = "u1", .settings_file = "C:\\K\\u1.ini"}};
  WrittenUsers copy = first;
  WrittenUsers moved = std::move(first);
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(ReadBack(first).empty());
  first.push_back({.user_id = "u9", .settings_file = "C:\\K\\u9.ini"});
  ASSERT_EQ(ReadBack(first).size(), 1u);
  EXPECT_EQ(ReadBack(first)[0].settings_file, "C:\\K\\u9.ini");
  copy.push_back({.user_id = "u2", .settings_file = "C:\\K\\u2.ini"});
  moved.push_back({.user_id = "u3", .settings_file = "C:\\K\\u3.ini"});
  const std::vector<WrittenUser> copied_rows = ReadBack(copy), moved_rows = ReadBack(moved);
  ASSERT_EQ(copied_rows.size(), 2u);
  ASSERT_EQ(moved_rows.size(), 2u);
  EXPECT_EQ(copied_rows[1].settings_file, "C:\\K\\u2.ini");
  EXPECT_EQ(moved_rows[1].settings_file, "C:\\K\\u3.ini");
  EXPECT_EQ(moved_rows[0].settings_file, "C:\\K\\u1.ini");
}

}  // namespace
}  // namespace q4t
