// Files made of the bytes that matter to the parser ('[', ']', '=', ';', quotes, white space,
// line breaks, NUL, letters and whole double-byte characters whose trail bytes are '\', ']'
// and letters), thousands of them from a fixed seed: an unchanged file must come back byte
// for byte, and after writes the profile must answer what its own output answers when read
// again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/profile_test_support.h"

namespace q4t::testing {
namespace {

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  std::string File() {
    static const std::vector<std::string> pieces = {"[",
                                                    "]",
                                                    "=",
                                                    ";",
                                                    "\"",
                                                    "'",
                                                    " ",
                                                    "\t",
                                                    "\r",
                                                    "\n",
                                                    "\r\n",
                                                    std::string(1, '\0'),
                                                    "a",
                                                    "B",
                                                    "k",
                                                    "x",
                                                    "0x1",
                                                    "-7",
                                                    kSoft,
                                                    kZo,
                                                    kDi,
                                                    kA,
                                                    "[s]\r\n",
                                                    "[S]\n",
                                                    "[" + kZo + "]\r\n",
                                                    "k=v\r\n",
                                                    "K = \"q\"\r\n"};
    std::string s;
    for (int n = Pick(40); n > 0; --n) s += pieces[Pick(pieces.size())];
    return s;
  }

  // Names and values that read back as written: no line breaks, brackets, '=' or NUL, and no
  // white space at either end.
  std::string Name() {
    static const std::vector<std::string> pieces = {"s", "S", "k", "K", "x", kZo, kDi, kA, ";", "0x1"};
    std::string s = pieces[Pick(pieces.size())];
    for (int n = Pick(3); n > 0; --n) s += pieces[Pick(pieces.size())];
    return s;
  }
  std::string Value() { return Pick(4) == 0 ? "" : Name() + (Pick(2) ? " " + Name() : ""); }

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

 private:
  std::mt19937 rng_;
};

TEST(ProfileRandom, UnchangedFilesComeBackByteForByte) {
  Generator g(20240601);
  for (int i = 0; i < 3000; ++i) {
    std::string file = g.File();
    Profile p = Profile::Parse(file, CodePage::Japanese());
    ASSERT_EQ(Escaped(p.Serialize()), Escaped(file));
  }
}

TEST(ProfileRandom, WritesReadBackAsTheyAreAnswered) {
  Generator g(777);
  for (int i = 0; i < 1500; ++i) {
    std::string file = g.File();
    Profile p = Profile::Parse(file, CodePage::Japanese());
    std::vector<std::string> names;
    for (int n = 1 + static_cast<int>(g.Pick(5)); n > 0; --n) {
      std::string section = g.Name(), key = g.Name(), value = g.Value();
      p.Set(section, key, value);
      ASSERT_EQ(Escaped(p.Value(section, key)), Escaped(std::optional<std::string>(value))) << Escaped(file);
      names.push_back(section);
      names.push_back(key);
    }
    Profile again = Profile::Parse(p.Serialize(), CodePage::Japanese());
    ASSERT_EQ(Escaped(again.SectionNames()), Escaped(p.SectionNames())) << Escaped(file);
    for (const std::string& section : p.SectionNames()) {
      ASSERT_EQ(Escaped(again.KeyNames(section)), Escaped(p.KeyNames(section))) << Escaped(file);
      for (const std::string& key : names)
        ASSERT_EQ(Escaped(again.Value(section, key)), Escaped(p.Value(section, key)))
            << Escaped(file) << " [" << Escaped(section) << "] " << Escaped(key);
    }
  }
}

}  // namespace
}  // namespace q4t::testing
