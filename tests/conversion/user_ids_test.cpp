#include <gtest/gtest.h>

#include "conversion/user_ids.h"

namespace q4t {
namespace {

TEST(UserIdsTest, UnsafeIdsAndWhy) {
  const struct {
    const char* id;
    std::optional<SkipReason> reason;
  } cases[] = {
      {"u001", std::nullopt},
      {"Default", std::nullopt},
      {"\x8e\x52\x93\x63", std::nullopt},  // 山田
      {"\x95\x5C\x8e\xa6", std::nullopt},  // 表示: trail byte 0x5C is no backslash
      {"\x83\x7C", std::nullopt},          // ポ: trail byte 0x7C is no '|'
      {"a.b", std::nullopt},
      {"CONSOLE", std::nullopt},
      {"COM0", std::nullopt},
      {"kumotaba2", std::nullopt},
      {"", SkipReason::Empty},
      {".", SkipReason::DotName},
      {"..", SkipReason::DotName},
      {"a\\b", SkipReason::BadCharacter},
      {"..\\x", SkipReason::BadCharacter},
      {"a/b", SkipReason::BadCharacter},
      {"C:x", SkipReason::BadCharacter},
      {"a*", SkipReason::BadCharacter},
      {"a?", SkipReason::BadCharacter},
      {"a\"", SkipReason::BadCharacter},
      {"<a>", SkipReason::BadCharacter},
      {"a|b", SkipReason::BadCharacter},
      {"a\tb", SkipReason::BadCharacter},
      {"u001 ", SkipReason::TrailingSpaceOrDot},
      {"u001.", SkipReason::TrailingSpaceOrDot},
      {"CON", SkipReason::DeviceName},
      {"con", SkipReason::DeviceName},
      {"nul.txt", SkipReason::DeviceName},
      {"Com1", SkipReason::DeviceName},
      {"LPT9.x.y", SkipReason::DeviceName},
      {"PRN", SkipReason::DeviceName},
      {"AUX", SkipReason::DeviceName},
      {"KumoTaba", SkipReason::SettingsName},
      {"KUMOTABA", SkipReason::SettingsName},
      // Not text in code page 932: no file can carry such a name.
      {"\x82", SkipReason::NotInCodePage},          // a lone lead byte
      {"u001\x8e", SkipReason::NotInCodePage},      // a lead byte at the end
      {"\x82\x20x", SkipReason::NotInCodePage},     // a lead byte before a byte that cannot follow it
      {"\x8e\x52\x93", SkipReason::NotInCodePage},  // 山 and half a character
      {"\x81\x7f", SkipReason::NotInCodePage},      // 0x7F is never a trail byte
      {"\x82\x5c", SkipReason::NotInCodePage},      // no character, though 0x5C looks like '\\'
      {"\x85\x40", SkipReason::NotInCodePage},      // a row with no characters
  };
  CodePage code_page = CodePage::Japanese();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(UnsafeIdReason(c.id, code_page), c.reason);
  }
}

TEST(UserIdsTest, SingleByteCodePageHasNoTrailBytes) {
  // In code page 1252, 0x95 is a character of its own, so the 0x5C after it is a backslash.
  auto code_page = CodePage::Get(1252);
  ASSERT_TRUE(code_page.ok());
  EXPECT_EQ(UnsafeIdReason("\x95\x5C", *code_page), SkipReason::BadCharacter);
}

// Windows takes COM and LPT with a superscript 1, 2 or 3 for devices too, in the bytes each code
// page spells the digit in; other superscripts and the same bytes meaning other characters are
// names like any other.
TEST(UserIdsTest, SuperscriptDigitsNameDevicesInEveryCodePage) {
  const struct {
    unsigned code_page;
    const char* id;
    std::optional<SkipReason> reason;
  } cases[] = {
      {1252, "COM\xB9", SkipReason::DeviceName},      // COM¹
      {1252, "lpt\xB2.txt", SkipReason::DeviceName},  // lpt².txt
      {1252, "LPT\xB3", SkipReason::DeviceName},      // LPT³
      {1252, "COM\xB9x", std::nullopt},
      {1252, "COM\xBC", std::nullopt},                 // COM¼
      {65001, "COM\xC2\xB2", SkipReason::DeviceName},  // COM² in UTF-8
      {65001, "COM\xE2\x81\xB4", std::nullopt},        // COM⁴
      {932, "COM\xB9", std::nullopt},                  // COMｹ: a katakana in code page 932
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " in " + std::to_string(c.code_page));
    auto code_page = CodePage::Get(c.code_page);
    ASSERT_TRUE(code_page.ok());
    EXPECT_EQ(UnsafeIdReason(c.id, *code_page), c.reason);
  }
}

// Of the IDs equal ignoring case (full-width letters too, as Windows folds them), the one first
// in the file is the user, whatever order they are asked in, and it is taken once; an ID the
// file does not hold is the first of its own spellings.
TEST(UserIdsTest, OfIdsEqualIgnoringCaseTheFirstInTheFileIsTheUserOnce) {
  const std::vector<std::string> in_file = {"Bob", "u001", "bob", "\x82\x60", "\x82\x81", "BOB"};  // Ａ, ａ
  const struct {
    const char* id;
    bool taken;
  } asked[] = {
      {"bob", false},       // the file spells this user "Bob" first
      {"BOB", false},       // listed later in the file
      {"Bob", true},        // the first spelling
      {"Bob", false},       // taken already
      {"\x82\x81", false},  // ａ: Ａ comes first
      {"\x82\x60", true},   // Ａ
      {"carol", true},      // not in the file
      {"CAROL", false},     // carol's, taken
      {"carol", false},     // taken already
      {"U001", false},      // the file spells it "u001"
      {"u001", true},       // asked last, still the user
  };
  IdsIgnoringCase ids(in_file, CodePage::Japanese());
  for (const auto& a : asked) {
    SCOPED_TRACE(a.id);
    EXPECT_EQ(ids.Take(a.id), a.taken);
  }
}

}  // namespace
}  // namespace q4t
