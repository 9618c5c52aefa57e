// Our profile engine held against the real GetPrivateProfileStringA, GetPrivateProfileIntA and
// WritePrivateProfileStringA on the same files, in code page 932.
//
// Reads: every section, every key and every value the real functions list, asked again with
// other letter case and padded with spaces, plus the questions each fixture is about.
// Writes: the same calls made through both; the files must read back alike, and where the
// file holds nothing that Wine would rewrite (comments, blank lines, spacing, lone CR or LF),
// they must be the same bytes. Where Wine answers unlike Windows we answer as Windows does, so
// those questions are not asked here: keys before the first section (Wine reads them as
// section ""), a section named "[]" (Wine neither lists nor finds it), writes of more than
// 32767 characters (Wine cuts them). The native tests pin our answers there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "profile/profile.h"
#include "tests/support/profile_test_support.h"
#include "tests/support/temp_folder.h"

namespace q4t {
namespace {

using testing::TempFolder;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Fixture(const std::string& name) { return testing::FixtureBytes(name); }
using testing::Escaped;

std::string Joined(const std::vector<std::string>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "|" : "") + Escaped(names[i]);
  return out + "]";
}

// One question put to a reader; a null section asks for the section names, a null key for
// the key names of the section.
struct Query {
  enum Kind { Sections, Keys, Value, Int } kind;
  std::string section;
  std::string key;
  int def = 0;
};

Query Sections() { return {Query::Sections, "", ""}; }
Query Keys(std::string s) { return {Query::Keys, std::move(s), ""}; }
Query Value(std::string s, std::string k) { return {Query::Value, std::move(s), std::move(k)}; }
Query Int(std::string s, std::string k, int def = 77) {
  return {Query::Int, std::move(s), std::move(k), def};
}

class Reader {
 public:
  virtual ~Reader() = default;
  virtual std::vector<std::string> SectionNames() = 0;
  virtual std::vector<std::string> KeyNames(const std::string& section) = 0;
  virtual std::optional<std::string> Value(const std::string& section, const std::string& key) = 0;
  virtual int Int(const std::string& section, const std::string& key, int def) = 0;

  std::string Answer(const Query& q) {
    std::string head;
    switch (q.kind) {
      case Query::Sections: return "sections -> " + Joined(SectionNames());
      case Query::Keys: return "keys of [" + Escaped(q.section) + "] -> " + Joined(KeyNames(q.section));
      case Query::Value: {
        auto v = Value(q.section, q.key);
        head = "value [" + Escaped(q.section) + "] " + Escaped(q.key) + " -> ";
        return head + (v ? "\"" + Escaped(*v) + "\"" : std::string("missing"));
      }
      case Query::Int:
        return "int [" + Escaped(q.section) + "] " + Escaped(q.key) + " -> " +
               std::to_string(Int(q.section, q.key, q.def));
    }
    return "";
  }
};

// The real functions, with buffers large enough that nothing is ever cut.
class Kernel32Reader : public Reader {
 public:
  explicit Kernel32Reader(std::string path) : path_(std::move(path)), buf_(1 << 22) {}

  std::vector<std::string> SectionNames() override { return List(nullptr); }
  std::vector<std::string> KeyNames(const std::string& section) override { return List(section.c_str()); }
  std::optional<std::string> Value(const std::string& section, const std::string& key) override {
    static const char kMissing[] = "\x01missing\x01";
    DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buf_.data(),
                                       static_cast<DWORD>(buf_.size()), path_.c_str());
    std::string v(buf_.data(), n);
    if (v == kMissing) return std::nullopt;
    return v;
  }
  int Int(const std::string& section, const std::string& key, int def) override {
    return static_cast<int>(GetPrivateProfileIntA(section.c_str(), key.c_str(), def, path_.c_str()));
  }

 private:
  // The list layout: each name followed by NUL; the count covers every name and its NUL, so
  // even an empty name inside the list is seen.
  std::vector<std::string> List(const char* section) {
    DWORD n = GetPrivateProfileStringA(section, nullptr, "", buf_.data(), static_cast<DWORD>(buf_.size()),
                                       path_.c_str());
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (buf_[i] == '\0') {
        names.emplace_back(buf_.data() + start, i - start);
        start = i + 1;
      }
    }
    if (start < n) names.emplace_back(buf_.data() + start, n - start);
    return names;
  }

  std::string path_;
  std::vector<char> buf_;
};

class EngineReader : public Reader {
 public:
  explicit EngineReader(const std::string& path)
      : p_(Profile::Parse(ReadBytes(path), CodePage::Japanese())) {}

  std::vector<std::string> SectionNames() override { return p_.SectionNames(); }
  std::vector<std::string> KeyNames(const std::string& section) override { return p_.KeyNames(section); }
  std::optional<std::string> Value(const std::string& section, const std::string& key) override {
    return p_.Value(section, key);
  }
  int Int(const std::string& section, const std::string& key, int def) override {
    return p_.GetInt(section, key, def);
  }

 private:
  Profile p_;
};

// ASCII letters flipped, double-byte characters left whole (the system's own lead-byte test).
std::string FlipCase(const std::string& s) {
  std::string out = s;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsDBCSLeadByteEx(932, static_cast<BYTE>(out[i])) && i + 1 < out.size()) {
      ++i;
    } else {
      out[i] = out[i] == AsciiUpper(out[i]) ? AsciiLower(out[i]) : AsciiUpper(out[i]);
    }
  }
  return out;
}

// Everything the real functions list in the file, asked as listed, with flipped case and
// padded with spaces; values only when the fixture's values are comparable (Wine turns an
// invalid double-byte sequence into U+30FB, where we keep the bytes).
std::vector<Query> Survey(Reader& reference, bool with_values) {
  std::vector<Query> qs{Sections()};
  for (const std::string& s : reference.SectionNames()) {
    for (const std::string& name : {s, FlipCase(s), " " + s + " "}) qs.push_back(Keys(name));
    if (!with_values) continue;
    for (const std::string& k : reference.KeyNames(s)) {
      qs.push_back(Value(s, k));
      qs.push_back(Value(FlipCase(s), FlipCase(k)));
      qs.push_back(Value(" " + s, k + "  "));
      qs.push_back(Int(s, k));
    }
  }
  return qs;
}

std::vector<std::string> Answers(Reader& r, const std::vector<Query>& qs) {
  std::vector<std::string> out;
  for (const Query& q : qs) out.push_back(r.Answer(q));
  return out;
}

class ProfileDifferential : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 932) GTEST_SKIP() << "needs the ANSI code page 932 (run through tools/wine-run)";
  }
  // A fresh copy per use: the real functions cache the file they read last.
  std::string Copy(const std::string& bytes) {
    std::string path = folder_.Path("f" + std::to_string(++files_) + ".ini");
    WriteBytes(path, bytes);
    return path;
  }

  void ExpectSameAnswers(const std::string& bytes, bool with_values, const std::vector<Query>& extra) {
    std::string path = Copy(bytes);
    Kernel32Reader real(path);
    EngineReader ours(path);
    std::vector<Query> qs = Survey(real, with_values);
    qs.insert(qs.end(), extra.begin(), extra.end());
    std::vector<std::string> expected = Answers(real, qs), actual = Answers(ours, qs);
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]);
  }

  TempFolder folder_;
  int files_ = 0;
};

const std::string kSoft = "\x83\x5c\x83\x74\x83\x67";  // ソフト, first trail byte '\'
const std::string kHyouji = "\x95\x5c\x8e\xa6";        // 表示
const std::string kZero = "\x83\x5b\x83\x8d";          // ゼロ, first trail byte '['
const std::string kZo = "\x83\x5d";                    // ゾ, trail byte ']'
const std::string kDi = "\x83\x61";                    // ヂ, trail byte 'a'
const std::string kA = "\x83\x41";                     // ア, what ヂ would be with its trail folded

struct ReadCase {
  const char* fixture;
  bool values_comparable;
  std::vector<Query> extra;
};

std::vector<ReadCase> ReadCases() {
  return {
      {"comments.ini", true, {Value("comments", ";hidden"), Value("comments", "; indented comment")}},
      {"whitespace.ini",
       true,
       {Value("\tspaced", "key one"), Value("spaced", "\tk2"), Value("spaced", "k6"),
        Value("spaced", "\x81\x40k6\x81\x40")}},
      {"quotes.ini", true, {Value("q", "quoted key"), Value("q", "\"quoted key\"")}},
      {"case_and_duplicates.ini", true, {Value("user", "extra"), Value("USER", "name")}},
      // A line without '=' is a key with no value: found (so it hides a later key of its name),
      // answered as missing, never listed.
      {"lines_without_equals.ini",
       true,
       {Value("s", "just text"), Value("s", "after"), Value("s", "[open"), Value("s", "[open bracket"),
        Value("s", "padded text"), Value("s", ";bare comment"), Int("s", "just text"),
        Value("t", "also text"), Keys("t")}},
      {"line_ends.ini", true, {Value("mixed", "k5")}},
      // Only what Wine lists is surveyed, so its reading of these keys as section "" stays out.
      {"keys_before_first_section.ini", true, {Value("s", "early")}},
      {"section_headers.ini",
       true,
       {Keys("a"), Keys("a]b]c"), Keys("tail]text"), Keys("c"), Value("x", "k")}},
      {"nul_bytes.ini", true, {Value("s", "b"), Value("s", "d"), Value("t", "k"), Value("t\x01u", "k")}},
      {"nul_after_white_space.ini",
       true,
       {Value("s", "Name"), Value("s", "Name\t"), Value("s", "Key"), Value("s", "Only"), Keys("t"),
        Keys("t ")}},
      {"integers.ini", true, {Int("i", "missing", -3), Int("nowhere", "plain", 5)}},
      {"dbcs_trail_bytes.ini",
       true,
       {Keys("a"), Value(kSoft, kHyouji), Value(kZero, "\x83\x5b"), Value(kDi, "k"), Value(kA, "k"),
        Value("\x82\x60", "k"), Value("\x82\x81", "k"), Value("MIXED" + kDi, "key" + kDi),
        Value("mixed" + kA, "k")}},
      {"dbcs_invalid.ini",
       false,
       {Value("inv", "ok"), Value("inv", "still"), Value("inv", "k"), Value("cr", "next"),
        Value("cr", "after"), Keys("\x81")}},
      {"no_final_line_break.ini", true, {}},
      {"canonical_japanese.ini", true, {}},
      {"write_layout.ini", true, {}},
      {"lf_line_ends.ini", true, {}},
      {"bom_utf8.ini", true, {Value(kHyouji, "k"), Keys("User")}},
      {"bom_utf16le.ini", true, {Value(kHyouji, "k"), Int("User", "MU")}},
      {"bom_utf16be.ini", true, {Int("User", "MU")}},
  };
}

TEST_F(ProfileDifferential, ReadsAsTheRealFunctions) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.fixture);
    ExpectSameAnswers(Fixture(c.fixture), c.values_comparable, c.extra);
  }
}

// Every key of a section with its value in one pass (what a conversion copies) is what the real
// functions answer for the listed names one by one, with "" for a name they do not find.
TEST_F(ProfileDifferential, EntriesAreTheRealAnswersKeyByKey) {
  for (const ReadCase& c : ReadCases()) {
    if (!c.values_comparable) continue;
    SCOPED_TRACE(c.fixture);
    const std::string bytes = Fixture(c.fixture);
    Kernel32Reader real(Copy(bytes));
    const Profile ours = Profile::Parse(bytes, CodePage::Japanese());
    for (const std::string& s : real.SectionNames()) {
      std::vector<std::pair<std::string, std::string>> expected;
      for (const std::string& k : real.KeyNames(s)) expected.emplace_back(k, real.Value(s, k).value_or(""));
      EXPECT_EQ(ours.Entries(s), expected) << "[" << Escaped(s) << "]";
    }
  }
}

// Values, name lists and a section list far beyond the buffers a caller would pass.
TEST_F(ProfileDifferential, ReadsLongValuesAndListsWhole) {
  std::string value;
  for (int i = 0; value.size() < 100000; ++i) value += std::to_string(i) + kSoft + " ";
  std::string bytes = "[long]\r\nvalue=" + value + "\r\n[" + kHyouji + "]\r\n";
  for (int i = 0; i < 3000; ++i) bytes += "key" + std::to_string(i) + kZo + "=" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 3000; ++i)
    bytes += "[section" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
  ExpectSameAnswers(bytes, true, {Value("long", "value")});
}

struct WriteCase {
  const char* name;
  const char* fixture;                         // nullptr: the file does not exist yet
  std::vector<std::vector<std::string>> sets;  // section, key, value
  bool same_bytes;
};

std::vector<WriteCase> WriteCases() {
  const std::string kNew = "\x90\x56";  // 新
  return {
      {"new file",
       nullptr,
       {{kSoft, kHyouji, "1"},
        {kSoft, "k2", "v2"},
        {"User", "MU", "1"},
        {kSoft, kHyouji, kZo},
        {kSoft, "k3", "v3"}},
       true},
      {"key added to a middle section, key replaced in other case, new section",
       "canonical_japanese.ini",
       {{kZero, kNew, "x"}, {kZo, "K", "9"}, {kNew, "a", "b"}, {kSoft, "z", "4"}},
       true},
      {"trail bytes that look like letters",
       "canonical_japanese.ini",
       {{kDi, "k", "di"}, {kA, "k", "a"}, {kDi, "K", "di again"}},
       true},
      {"key added to a last line without line break",
       "no_final_line_break.ini",
       {{"b", "z", "3"}, {"c", "q", "4"}},
       true},
      {"section added after a last line without line break",
       "no_final_line_break.ini",
       {{"c", "q", "4"}},
       true},
      // Wine rewrites the whole file and so ends that line; Windows and we only replace it.
      {"value replaced on a last line without line break",
       "no_final_line_break.ini",
       {{"B", "Y", "5"}},
       false},
      {"UTF-8 file",
       "bom_utf8.ini",
       {{kHyouji, "\x83\x4c\x81\x5b", kSoft}, {"User", "new", "1"}, {kNew, "k", "v"}},
       true},
      {"UTF-16 file",
       "bom_utf16le.ini",
       {{kHyouji, "\x83\x4c\x81\x5b", kSoft}, {"user", "MU", "0"}, {kNew, "k", "v"}},
       true},
      // Wine cuts what it writes at 32767 characters (a counted UTF-16 string); below that the
      // bytes must match. The native tests write longer values.
      {"long value", "canonical_japanese.ini", {{kSoft, "long", std::string(30000, 'v') + kZo}}, true},
      {"comments, blank lines and spacing",
       "write_layout.ini",
       {{"a", "z", "3"}, {"b", "y", "4"}, {"c", "w", "5"}, {"d", "v", "6"}},
       false},
      {"lone line feeds", "lf_line_ends.ini", {{"a", "z", "3"}, {"b", "y", "4"}}, false},
      // A line without '=' is the key's own line: replaced in place, in any letter case.
      {"lines without '='",
       "lines_without_equals.ini",
       {{"s", "just text", "3"},
        {"s", "PADDED TEXT", "4"},
        {"t", "also text", "5"},
        {"s", "[open bracket", "6"}},
       true},
      {"duplicate sections and keys",
       "case_and_duplicates.ini",
       {{"user", "name", "new"}, {"USER", "extra", "2"}},
       false},
  };
}

TEST_F(ProfileDifferential, WritesAsTheRealFunctions) {
  for (const WriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.name);
    std::string original = c.fixture ? Fixture(c.fixture) : std::string();
    std::string real_path =
        c.fixture ? Copy(original) : folder_.Path("real" + std::to_string(++files_) + ".ini");
    for (const auto& s : c.sets)
      WritePrivateProfileStringA(s[0].c_str(), s[1].c_str(), s[2].c_str(), real_path.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, real_path.c_str());  // flush the cache

    Profile ours =
        c.fixture ? Profile::Parse(original, CodePage::Japanese()) : Profile::Empty(CodePage::Japanese());
    for (const auto& s : c.sets) ours.Set(s[0], s[1], s[2]);
    std::string our_path = Copy(ours.Serialize());

    std::string real_bytes = ReadBytes(real_path), our_bytes = ReadBytes(our_path);
    if (c.same_bytes) {
      EXPECT_EQ(Escaped(our_bytes), Escaped(real_bytes));
    }
    Kernel32Reader real_file(real_path), our_file(our_path);
    std::vector<Query> qs = Survey(real_file, true);
    std::vector<std::string> expected = Answers(real_file, qs), actual = Answers(our_file, qs);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]);
  }
}

}  // namespace
}  // namespace q4t
