// The POSIX backend's listing of a folder: every name listed is found under any spelling that
// folds to its key, a name not listed is never found, and names taken off and added again are
// found as they now are, through the growth of the table.
#include "platform/posix/folder_listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/text.h"

namespace q4t::posix {
namespace {

std::u16string Key(std::string_view utf8) { return FoldCaseKey(utf8, 65001); }

TEST(FolderListingTest, FindsNamesIgnoringCase) {
  FolderListing listing;
  EXPECT_FALSE(listing.Find(Key("a.ini")).has_value());  // empty, before any slot exists
  for (const char* name : {"a.ini", "Readme.TXT", "ÄÖ.ini", "ｕｓｅｒ.ini", "u100000.ini", ""})
    listing.Add(name);
  const struct {
    const char* asked;
    const char* found;  // nullptr: absent
  } cases[] = {
      {"a.ini", "a.ini"},
      {"A.INI", "a.ini"},
      {"readme.txt", "Readme.TXT"},
      {"äö.ini", "ÄÖ.ini"},
      {"ＵＳＥＲ.INI", "ｕｓｅｒ.ini"},
      {"U100000.ini", "u100000.ini"},
      {"", ""},
      {"a.in", nullptr},
      {"a.ini ", nullptr},
      {"u100001.ini", nullptr},
      {"b.ini", nullptr},
  };
  for (const auto& c : cases) {
    const auto found = listing.Find(Key(c.asked));
    if (c.found == nullptr) {
      EXPECT_FALSE(found.has_value()) << c.asked;
    } else {
      ASSERT_TRUE(found.has_value()) << c.asked;
      EXPECT_EQ(*found, c.found) << c.asked;
    }
    EXPECT_EQ(listing.Contains(Key(c.asked)), c.found != nullptr) << c.asked;
  }
}

// Of two names that differ only in case, a readdir listing keeps the smaller whatever the order
// they come in; a name added later (a file this run created) never displaces the one listed.
TEST(FolderListingTest, TwoSpellingsOfOneName) {
  for (const bool smaller_first : {true, false}) {
    FolderListing listing;
    listing.Add(smaller_first ? "ABC.ini" : "abc.ini", true);
    listing.Add(smaller_first ? "abc.ini" : "ABC.ini", true);
    EXPECT_EQ(listing.Find(Key("abc.ini")), "ABC.ini") << smaller_first;
    listing.Add("Abc.ini");
    EXPECT_EQ(listing.Find(Key("abc.ini")), "ABC.ini") << smaller_first;
    listing.Erase(Key("aBc.ini"));
    EXPECT_FALSE(listing.Contains(Key("abc.ini"))) << smaller_first;
    listing.Add("abc.INI");
    EXPECT_EQ(listing.Find(Key("ABC.ini")), "abc.INI") << smaller_first;
  }
}

// Many names, as a run makes them in one folder: added, some taken off and added again, every
// one answered right at every stage, names taken off absent, names never listed absent.
TEST(FolderListingTest, ManyNamesAddedAndTakenOff) {
  FolderListing listing;
  auto name = [](int i) { return "u" + std::to_string(100000 + i) + ".ini"; };
  constexpr int kNames = 20000;
  for (int i = 0; i < kNames; ++i) {
    listing.Add(name(i));
    if (i % 7 == 0) listing.Erase(Key(name(i / 2)));  // tombstones among the live names
  }
  std::vector<bool> gone(kNames);
  for (int i = 0; i < kNames; i += 7) gone[static_cast<std::size_t>(i / 2)] = true;
  for (int i = 0; i < kNames; ++i) {
    std::string upper = name(i);
    upper[0] = 'U';
    EXPECT_EQ(listing.Contains(Key(upper)), !gone[static_cast<std::size_t>(i)]) << upper;
  }
  for (int i = kNames; i < kNames + 1000; ++i) EXPECT_FALSE(listing.Contains(Key(name(i)))) << name(i);
  for (int i = 0; i < kNames; ++i)
    if (gone[static_cast<std::size_t>(i)]) listing.Add(name(i));
  for (int i = 0; i < kNames; ++i) EXPECT_EQ(listing.Find(Key(name(i))), name(i));
}

// Two names whose keys share the hash the table is built on: each is confirmed on its own name,
// so neither is ever found for the other, in any letter case.
TEST(FolderListingTest, NamesSharingAHashStayApart) {
  auto name = [](int i) { return "n" + std::to_string(i) + ".ini"; };
  auto hash = [](std::u16string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(key));
  };
  std::unordered_map<std::uint32_t, int> seen;
  std::optional<std::pair<int, int>> pair;
  for (int i = 0; i < 2000000 && !pair; ++i)
    if (auto [it, fresh] = seen.try_emplace(hash(Key(name(i))), i); !fresh) pair = {{it->second, i}};
  ASSERT_TRUE(pair.has_value()) << "no two names share a hash";
  seen.clear();
  const std::string first = name(pair->first), second = name(pair->second);
  std::string second_upper = second;
  for (char& c : second_upper) c = AsciiUpper(c);

  FolderListing listing;
  listing.Add(first);
  EXPECT_FALSE(listing.Contains(Key(second)));
  EXPECT_FALSE(listing.Contains(Key(second_upper)));
  listing.Add(second);
  EXPECT_EQ(listing.Find(Key(first)), first);
  EXPECT_EQ(listing.Find(Key(second_upper)), second);
  listing.Erase(Key(first));
  EXPECT_FALSE(listing.Contains(Key(first)));
  EXPECT_EQ(listing.Find(Key(second)), second);
}

}  // namespace
}  // namespace q4t::posix
