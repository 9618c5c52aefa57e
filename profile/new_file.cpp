#include "profile/new_file.h"

#include <algorithm>
#include <unordered_map>

#include "profile/line_parser.h"
#include "profile/name_index.h"
#include "profile/profile.h"

namespace q4t {

namespace {

constexpr std::string_view kBreak = "\r\n";

// Whether a line written as `name` '=' value reads back as the key `name`, whatever the value
// (Set's names are trimmed and cut at NUL already). A name with '=', one ending in a lone lead
// byte, or one starting with '[' (the line is a section header when the value holds a ']')
// would not always, and Set then behaves in ways only the engine itself reproduces.
bool ReadsAsKey(std::string_view name, std::string& scratch, const CodePage& code_page) {
  if (!name.empty() && name.front() == '[') return false;
  // Most names are visible ASCII without '=': they read back as themselves.
  auto plain = [](char c) { return c > ' ' && c < 0x7f && c != '='; };
  if (!name.empty() && std::all_of(name.begin(), name.end(), plain)) return true;
  scratch.assign(name).append("=");
  ini::Line parsed = ini::ParseLine(scratch, code_page);
  return parsed.kind == ini::LineKind::Key && parsed.name == name;
}

std::string ThroughTheEngine(std::string_view section,
                             const std::vector<std::pair<std::string_view, std::string_view>>& entries,
                             const CodePage& code_page) {
  Profile file = Profile::Empty(code_page);
  for (const auto& [key, value] : entries) file.Set(section, key, value);
  return file.Serialize();
}

}  // namespace

std::string NewProfileBytes(std::string_view section,
                            const std::vector<std::pair<std::string_view, std::string_view>>& entries,
                            const CodePage& code_page) {
  const std::string_view name = ini::QueryName(section, code_page);
  std::string header = "[";
  header.append(name).append("]");
  ini::Line parsed = ini::ParseLine(header, code_page);
  if (entries.empty() || parsed.kind != ini::LineKind::Section || parsed.name != name)
    return ThroughTheEngine(section, entries, code_page);

  // One line per key: its name as first written, its value as last written.
  struct KeyLine {
    std::uint64_t hash;
    std::string_view key;
    std::string_view value;
  };
  std::vector<KeyLine> lines;
  lines.reserve(entries.size());
  std::unordered_multimap<std::uint64_t, std::size_t> by_hash;  // for long sections only
  ini::HashesMet hashes_met;                                    // for short ones
  std::string scratch;
  for (const auto& [given_key, given_value] : entries) {
    const std::string_view key = ini::QueryName(given_key, code_page);
    const std::string_view value = CutAtNul(given_value);
    if (!ReadsAsKey(key, scratch, code_page) || code_page.EndsInLoneLead(value))
      return ThroughTheEngine(section, entries, code_page);
    const std::uint64_t hash = ini::NameHash(key, code_page);
    KeyLine* same = nullptr;
    if (entries.size() <= ini::kScanLimit) {
      if (hashes_met.Add(hash)) {
        for (KeyLine& line : lines)
          if (line.hash == hash && ini::NamesEqual(line.key, key, code_page)) same = &line;
      }
    } else {
      for (auto [it, end] = by_hash.equal_range(hash); it != end && !same; ++it)
        if (ini::NamesEqual(lines[it->second].key, key, code_page)) same = &lines[it->second];
      if (!same) by_hash.emplace(hash, lines.size());
    }
    if (same)
      same->value = value;
    else
      lines.push_back({hash, key, value});
  }

  std::size_t size = header.size() + kBreak.size();
  for (const KeyLine& line : lines) size += line.key.size() + 1 + line.value.size() + kBreak.size();
  // Written in place into a string of the final size: a file has thousands of short pieces.
  std::string out(size, '\0');
  char* at = out.data();
  // std::copy, not memcpy: an empty piece may have no data pointer at all.
  auto put = [&at](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); };
  put(header);
  put(kBreak);
  for (const KeyLine& line : lines) {
    put(line.key);
    *at++ = '=';
    put(line.value);
    put(kBreak);
  }
  return out;
}

bool ValueMayLoseItsEnds(std::string_view value) {
  auto at_risk = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\''; };
  return !value.empty() && (at_risk(value.front()) || at_risk(value.back()));
}

std::string ExactValue(std::string_view key, std::string_view value, const CodePage& code_page) {
  if (!ValueMayLoseItsEnds(value)) return std::string(value);
  std::string line(ini::QueryName(key, code_page));
  line.append("=").append(CutAtNul(value));
  const std::string_view read_back = ini::AnswerValue(ini::ParseLine(line, code_page).value, code_page);
  if (read_back == value) return std::string(value);
  std::string quoted = "\"";
  return quoted.append(value).append("\"");
}

}  // namespace q4t
