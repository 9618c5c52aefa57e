// The profile engine: parse; the answer for every section and key; serialize; parse again:
// the same answers, and an unmarked file comes back byte for byte. Then an edit (a value set,
// perhaps in a new section): it reads back, before and after writing out and parsing again,
// and every other answer is unchanged. A new file built in one pass matches the engine's, and
// a value set through a walk of its section is written as Set writes it.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "profile/line_parser.h"
#include "profile/new_file.h"
#include "profile/profile.h"

namespace q4t::fuzz {
namespace {

struct Answer {
  std::string section, key;
  std::optional<std::string> value;
};

struct Answers {
  std::vector<std::string> sections;
  std::vector<std::vector<std::string>> keys;  // per entry of `sections`
  std::vector<Answer> values;
};

Answers AskEverything(const Profile& p) {
  Answers a;
  a.sections = p.SectionNames();
  for (const std::string& s : a.sections) {
    a.keys.push_back(p.KeyNames(s));
    for (const std::string& k : a.keys.back()) a.values.push_back({s, k, p.Value(s, k)});
  }
  return a;
}

// Names and values that read back as written: letters, digits and whole double-byte
// characters (trail bytes '\' and ']' among them); values may hold a space inside.
std::string Clean(const std::string& raw, bool value) {
  static const char* const kPieces[] = {"a",        "B",        "z",        "0",        "7",        "_", "-",
                                        "\x95\x5c", "\x83\x5c", "\x82\xa0", "\x8e\x52", "\x81\x5d", " "};
  const std::size_t n = value ? 13 : 12;
  std::string out;
  for (unsigned char b : raw) out += kPieces[b % n];
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out.empty() ? std::string(value ? "" : "x") : out;
}

}  // namespace
}  // namespace q4t::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q4t;
  using namespace q4t::fuzz;
  Input in(data, size);
  const CodePage code_page = CodePage::Japanese();
  const std::string file = in.Part(std::string("\0\1\2", 3));
  const std::string raw_section = in.Part("\1"), raw_key = in.Part("\1"), raw_value = in.Rest();
  const std::string section = Clean(raw_section, false), key = Clean(raw_key, false),
                    value = Clean(raw_value, true);

  Profile p = Profile::Parse(file, code_page);
  const Answers before = AskEverything(p);
  const std::string written = p.Serialize();
  const bool marked =
      file.starts_with("\xEF\xBB\xBF") || file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF");
  if (!marked) FUZZ_CHECK(written == file, Escape(written));
  const Answers again = AskEverything(Profile::Parse(written, code_page));
  FUZZ_CHECK(again.sections == before.sections, Escape(file));
  FUZZ_CHECK(again.keys == before.keys, Escape(file));
  for (std::size_t i = 0; i < before.values.size(); ++i)
    FUZZ_CHECK(again.values[i].value == before.values[i].value,
               Escape(before.values[i].section) + " / " + Escape(before.values[i].key));

  // A new file built in one pass is byte for byte what the engine writes: each section's own
  // entries, and the raw key and value on top, under its own name and under the raw one.
  for (std::size_t i = 0; i < before.sections.size() && i < 8; ++i) {
    for (const std::string& name : {before.sections[i], raw_section}) {
      SectionEntries walked = p.Section(before.sections[i]);
      auto entries = walked.list();
      entries.emplace_back(raw_key, raw_value);
      Profile engine = Profile::Empty(code_page);
      for (const auto& [k, v] : entries) engine.Set(name, k, v);
      FUZZ_CHECK(NewProfileBytes(name, entries, code_page) == engine.Serialize(), Escape(file));
    }
  }

  // Set through a walk of the section writes what Set writes: the raw key, the clean one, and
  // the listed keys, one of them removed plainly in between.
  for (std::size_t i = 0; i < before.sections.size() && i < 8; ++i) {
    const std::string& name = before.sections[i];
    Profile plain = Profile::Parse(file, code_page), walked_into = Profile::Parse(file, code_page);
    const SectionEntries walked = walked_into.Section(name);
    std::vector<std::string> keys = {raw_key, key};
    for (std::size_t k = 0; k < before.keys[i].size() && k < 4; ++k) keys.push_back(before.keys[i][k]);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (k == 2) {
        plain.RemoveKey(name, keys.back());
        walked_into.RemoveKey(name, keys.back());
      }
      plain.Set(name, keys[k], value);
      walked_into.Set(walked, keys[k], value);
    }
    FUZZ_CHECK(walked_into.Serialize() == plain.Serialize(), Escape(file) + " [" + Escape(name) + "]");
  }

  // An edit reads back, and changes nothing else.
  const bool new_section = !p.HasSection(section);
  p.Set(section, key, value);
  FUZZ_CHECK(p.Value(section, key) == value, Escape(section + "/" + key + "=" + value));
  Profile edited = Profile::Parse(p.Serialize(), code_page);
  FUZZ_CHECK(edited.Value(section, key) == value, Escape(file) + " | " + Escape(p.Serialize()));
  std::vector<std::string> sections = before.sections;
  if (new_section) sections.push_back(section);
  FUZZ_CHECK(edited.SectionNames() == sections, Escape(p.Serialize()));
  for (const auto& [s, k, v] : before.values) {
    const bool same_entry = ini::NamesEqual(ini::QueryName(s, code_page), section, code_page) &&
                            ini::NamesEqual(ini::QueryName(k, code_page), key, code_page);
    if (!same_entry)
      FUZZ_CHECK(edited.Value(s, k) == v, Escape(s) + " / " + Escape(k) + " in " + Escape(file));
  }
  return 0;
}
