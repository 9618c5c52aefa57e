#include "profile/profile.h"

#include <algorithm>

#include "profile/document.h"
#include "profile/name_index.h"
#include "profile/profile_int.h"

namespace q4t {

struct Profile::Impl {
  CodePage code_page;
  ini::Document doc;
  std::string marked_source;  // the bytes read, for a file with a byte-order mark only

  // A caller's name in the file's encoding, cut at NUL.
  std::string Given(std::string_view name) const {
    return ini::FromAnsi(CutAtNul(name), doc.encoding(), code_page.id());
  }
  // ... and with white space trimmed, as names are looked up when a key is given too.
  std::string Query(std::string_view name) const {
    return std::string(ini::QueryName(Given(name), doc.code_page()));
  }
  std::string Answer(std::string_view text) const {
    return ini::ToAnsi(text, doc.encoding(), code_page.id());
  }
  std::uint32_t FindKey(std::string_view section, std::string_view key) const {
    std::uint32_t s = doc.FindSection(Query(section));
    return s == ini::kNone ? ini::kNone : doc.FindKey(s, Query(key));
  }
};

namespace {

// Whether a key's name is listed: a comment's never is, nor a bare key's.
bool IsListed(const ini::Line& line) {
  return line.kind == ini::LineKind::Key && !ini::IsCommentName(CutAtNul(line.name));
}

// The default as GetPrivateProfileStringA returns it: trailing blanks dropped, but never its
// first character.
std::string DefaultAnswer(std::string_view def) {
  def = CutAtNul(def);
  while (def.size() > 1 && def.back() == ' ') def.remove_suffix(1);
  return std::string(def);
}

// A section given with white space at an end (a name listed as it was cut at a NUL) lists its
// keys (those of section `s`), but a lookup trims the name to `asked` and finds another section,
// or none: `visit` is given each listed name with what that lookup answers, key by key.
void VisitAnsweredByTrimmedName(const ini::Document& doc, std::uint32_t s, std::string_view asked,
                                auto visit) {
  if (s == ini::kNone) return;
  const std::uint32_t found = doc.FindSection(asked);
  for (std::uint32_t k : doc.KeysOf(s)) {
    const ini::Line line = doc.KeyLine(k);
    if (!IsListed(line)) continue;
    const std::string_view name = CutAtNul(line.name);
    const std::uint32_t at =
        found == ini::kNone ? ini::kNone : doc.FindKey(found, ini::QueryName(name, doc.code_page()));
    std::string_view value;
    if (at != ini::kNone) value = ini::AnswerValue(doc.KeyLine(at).value, doc.code_page());
    visit(name, value);
  }
}

}  // namespace

Profile::Profile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;
Profile::~Profile() = default;

Profile Profile::Parse(std::string bytes, const CodePage& code_page) {
  // An ANSI file is parsed in place, so its text is the source; only a marked file, which is
  // decoded first, keeps a copy of what was read.
  std::string marked_source = ini::EncodingOf(bytes) == ini::Encoding::Ansi ? std::string() : bytes;
  ini::WorkingText text = ini::DecodeFile(std::move(bytes));
  const CodePage scanned = ini::WorkingCodePage(text.encoding, code_page);
  return Profile(std::make_unique<Impl>(
      Impl{code_page, ini::Document(std::move(text), scanned), std::move(marked_source)}));
}

Profile Profile::Empty(const CodePage& code_page) { return Parse(std::string(), code_page); }

std::vector<std::string> Profile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(impl_->doc.SectionCount());
  for (std::uint32_t s = 0; s < impl_->doc.SectionCount(); ++s)
    names.push_back(impl_->Answer(impl_->doc.SectionName(s)));
  return names;
}

std::vector<std::string> Profile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  std::uint32_t s = impl_->doc.FindSection(impl_->Given(section));
  if (s == ini::kNone) return names;
  for (std::uint32_t k : impl_->doc.KeysOf(s)) {
    const ini::Line line = impl_->doc.KeyLine(k);
    if (IsListed(line)) names.push_back(impl_->Answer(CutAtNul(line.name)));
  }
  return names;
}

bool Profile::HasKeys(std::string_view section) const {
  std::uint32_t s = impl_->doc.FindSection(impl_->Given(section));
  if (s == ini::kNone) return false;
  // Every key is visited, but only the lines up to the first listed one are read.
  bool found = false;
  impl_->doc.VisitKeys(s, [&](std::uint32_t k) { found = found || IsListed(impl_->doc.KeyLine(k)); });
  return found;
}

std::vector<std::pair<std::string, std::string>> Profile::Entries(std::string_view section) const {
  SectionEntries walked = Section(section);
  return {walked.list().begin(), walked.list().end()};
}

SectionEntries Profile::Section(std::string_view section, Form form) const {
  const ini::Document& doc = impl_->doc;
  SectionEntries out(*this, section, doc.code_page());
  out.stored_ = form == Form::Stored;
  std::uint32_t s = doc.FindSection(impl_->Given(section));
  // Views into the text itself, for a file read as it is or a caller that takes its text so.
  const bool ansi = doc.encoding() == ini::Encoding::Ansi || form == Form::Stored;
  auto visit = [&](std::string_view key, std::string_view value) {
    if (ansi)
      out.entries_.emplace_back(key, value);
    else
      out.entries_.emplace_back(out.converted_.emplace_front(impl_->Answer(key)),
                                out.converted_.emplace_front(impl_->Answer(value)));
  };
  if (const std::string asked = impl_->Query(section); asked != impl_->Given(section)) {
    out.all_answered_ = false;
    VisitAnsweredByTrimmedName(doc, s, asked, visit);
    return out;
  }
  if (s != ini::kNone) {
    const std::uint32_t count = doc.KeyCount(s);
    out.entries_.reserve(count);
    out.listed_.reserve(count);
    out.walked_section_ = s;
    // Each listed name as the file has it: the entries' own for a file read as it is.
    std::vector<std::string_view> converted_names;
    auto name_at = [&](std::size_t i) { return ansi ? out.entries_[i].first : converted_names[i]; };
    ini::HashesMet hashes_met;
    doc.VisitKeys(s, [&](std::uint32_t k) {
      const ini::Line line = doc.KeyLine(k);
      if (line.kind == ini::LineKind::Bare) {
        out.holds_bare_ = true;
        return;
      }
      const std::string_view name = CutAtNul(line.name);
      if (ini::IsCommentName(name)) return;
      const std::uint64_t hash = ini::NameHash(name, doc.code_page());
      // The first key of the name answers for every key of that name: the first-wins rule. A
      // bare key is no entry to compare with, so once one was passed the section is searched.
      std::uint32_t first = k;
      if (count <= ini::kScanLimit && !out.holds_bare_) {
        if (hashes_met.Add(hash)) {
          for (std::size_t i = 0; i < out.listed_.size(); ++i)
            if (out.listed_[i].hash == hash && ini::NamesEqual(name_at(i), name, doc.code_page())) {
              first = out.listed_[i].key;
              break;
            }
        }
      } else {
        first = doc.FindKey(s, name);
      }
      // A name that ends in white space before a NUL is listed as it is cut, but a lookup trims
      // what it is given and so never finds that line: its value is what the trimmed name finds
      // (a later key of that name, or nothing), as the real functions answer it key by key.
      // Every key listed under that name is such a name too, and is answered the same way. (A
      // name not cut is trimmed already.)
      if (name.size() != line.name.size()) {
        if (const std::string_view asked = ini::QueryName(name, doc.code_page());
            asked.size() != name.size()) {
          first = doc.FindKey(s, asked);
          out.each_name_once_ = false;
        }
      }
      if (first != k) out.each_name_once_ = false;
      // A bare key first (in any case) hides the value: the lookup answers none, listed as "".
      const bool answered =
          first == k || (first != ini::kNone && doc.KeyLine(first).kind == ini::LineKind::Key);
      out.all_answered_ = out.all_answered_ && answered;
      out.listed_.push_back({hash, first, answered});
      std::string_view value;
      if (answered)
        value = ini::AnswerValue(first == k ? line.value : doc.KeyLine(first).value, doc.code_page());
      if (ansi) {
        out.entries_.emplace_back(name, value);
      } else {
        converted_names.push_back(name);
        visit(name, value);
      }
    });
  }
  // Lookups among entries taken as stored answer from the entries; names converted to the ANSI
  // code page are compared in the file's own encoding, which only the profile knows.
  if (ansi) out.Index();
  return out;
}

// A name cut at a NUL after white space is indexed too, and never found: a lookup trims the
// name it is given, so it never compares equal to one that ends in white space.
void SectionEntries::Index() {
  indexed_ = true;
  if (entries_.size() <= ini::kScanLimit) return;  // Find scans `listed_`
  by_hash_.reserve(entries_.size());
  for (std::uint32_t i = 0; i < entries_.size(); ++i) by_hash_.emplace_back(listed_[i].hash, i);
  std::sort(by_hash_.begin(), by_hash_.end());
}

bool SectionEntries::SameKey(std::string_view a, std::string_view b) const {
  return ini::NamesEqual(ini::QueryName(a, *code_page_), ini::QueryName(b, *code_page_), *code_page_);
}

std::optional<std::string_view> SectionEntries::Find(std::string_view key) const {
  const std::string_view name = ini::QueryName(key, *code_page_);
  if (!indexed_ || ini::IsCommentName(name)) {
    std::optional<std::string> value =
        stored_ ? profile_->StoredValue(section_, key) : profile_->Value(section_, key);
    if (!value) return std::nullopt;
    return asked_.emplace_front(std::move(*value));
  }
  const std::optional<std::size_t> at = FindEntry(name);
  if (!at || !listed_[*at].answered) return std::nullopt;
  return entries_[*at].second;
}

std::optional<std::size_t> SectionEntries::FindEntry(std::string_view name) const {
  const std::uint64_t hash = ini::NameHash(name, *code_page_);
  if (by_hash_.empty()) {
    for (std::size_t i = 0; i < listed_.size(); ++i)
      if (listed_[i].hash == hash && ini::NamesEqual(entries_[i].first, name, *code_page_)) return i;
    return std::nullopt;
  }
  auto at =
      std::lower_bound(by_hash_.begin(), by_hash_.end(), std::pair<std::uint64_t, std::uint32_t>{hash, 0});
  for (; at != by_hash_.end() && at->first == hash; ++at)
    if (ini::NamesEqual(entries_[at->second].first, name, *code_page_)) return at->second;
  return std::nullopt;
}

bool Profile::HasSection(std::string_view section) const {
  return impl_->doc.FindSection(impl_->Given(section)) != ini::kNone;
}

std::optional<std::string> Profile::Value(std::string_view section, std::string_view key) const {
  std::uint32_t k = impl_->FindKey(section, key);
  if (k == ini::kNone) return std::nullopt;
  const ini::Line line = impl_->doc.KeyLine(k);
  if (line.kind == ini::LineKind::Bare) return std::nullopt;
  return impl_->Answer(ini::AnswerValue(line.value, impl_->doc.code_page()));
}

std::optional<std::string> Profile::StoredValue(std::string_view section, std::string_view key) const {
  const ini::Document& doc = impl_->doc;
  std::uint32_t s = doc.FindSection(impl_->Query(section));
  std::uint32_t k =
      s == ini::kNone ? ini::kNone : doc.FindKey(s, ini::QueryName(CutAtNul(key), doc.code_page()));
  if (k == ini::kNone) return std::nullopt;
  const ini::Line line = doc.KeyLine(k);
  if (line.kind == ini::LineKind::Bare) return std::nullopt;
  return std::string(ini::AnswerValue(line.value, doc.code_page()));
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
  std::optional<std::string> value = Value(section, key);
  return value ? std::move(*value) : DefaultAnswer(def);
}

int Profile::GetInt(std::string_view section, std::string_view key, int def) const {
  std::optional<std::string> value = Value(section, key);
  if (!value || value->empty()) return def;
  return ini::ParseProfileInt(*value);
}

void Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
  value = CutAtNul(value);
  if (impl_->doc.encoding() == ini::Encoding::Ansi) {  // no copy: the value may be as large as a file
    impl_->doc.Set(impl_->Query(section), impl_->Query(key), value);
    return;
  }
  std::string text = ini::FromAnsi(value, impl_->doc.encoding(), impl_->code_page.id());
  impl_->doc.Set(impl_->Query(section), impl_->Query(key), text);
}

void Profile::SetStored(std::string_view section, std::string_view key, std::string_view value) {
  const CodePage& stored = impl_->doc.code_page();
  impl_->doc.Set(ini::QueryName(CutAtNul(section), stored), ini::QueryName(CutAtNul(key), stored),
                 CutAtNul(value));
}

void Profile::Set(const SectionEntries& walked, std::string_view key, std::string_view value) {
  const std::string_view name = ini::QueryName(key, impl_->doc.code_page());
  // The walk answers only for a section it found in a file read as it is, and for names a
  // lookup compares with its entries (not a comment's). A bare key, which Set replaces, is no
  // entry: a section that holds one is searched again.
  const bool as_stored = walked.stored_ || impl_->doc.encoding() == ini::Encoding::Ansi;
  if (walked.profile_ != this || !walked.indexed_ || walked.walked_section_ == ini::kNone || !as_stored ||
      walked.holds_bare_ || ini::IsCommentName(name)) {
    if (walked.stored_)
      SetStored(impl_->Given(walked.section_), key, value);
    else
      Set(walked.section_, key, value);
    return;
  }
  const std::optional<std::size_t> at = walked.FindEntry(name);
  impl_->doc.SetFound(walked.walked_section_, at ? walked.listed_[*at].key : ini::kNone, name,
                      CutAtNul(value));
}

void Profile::RemoveKey(std::string_view section, std::string_view key) {
  impl_->doc.Remove(impl_->Query(section), impl_->Query(key));
}

void Profile::RemoveStoredKey(std::string_view section, std::string_view key) {
  const CodePage& stored = impl_->doc.code_page();
  impl_->doc.Remove(ini::QueryName(CutAtNul(section), stored), ini::QueryName(CutAtNul(key), stored));
}

Profile::OtherLines Profile::LinesBesides(std::string_view section, std::string_view key,
                                          std::size_t named) const {
  const std::string& text = impl_->doc.text();
  const CodePage& scanned = impl_->doc.code_page();
  const std::string wanted_section = impl_->Given(section);  // a section as HasSection takes it
  const std::string wanted_key = impl_->Query(key);          // a key as Value takes it
  OtherLines other;
  bool in_section = false, section_seen = false, key_seen = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto [bounds, line] = ini::ParseLineAt(text, at, scanned);
    const std::string_view whole = std::string_view(text).substr(at, bounds.end - at);
    at = bounds.next;
    bool expected = false;
    switch (line.kind) {
      case ini::LineKind::Blank: continue;
      case ini::LineKind::Section:
        in_section = !section_seen && ini::NamesEqual(CutAtNul(line.name), wanted_section, scanned);
        section_seen = section_seen || in_section;
        expected = in_section;
        break;
      case ini::LineKind::Key:
        expected = in_section && !key_seen && ini::NamesEqual(CutAtNul(line.name), wanted_key, scanned);
        key_seen = key_seen || expected;
        break;
      case ini::LineKind::Bare: break;
    }
    if (expected) continue;
    if (other.named.size() < named) {
      other.named.push_back(impl_->Answer(ini::Trim(whole, scanned)));
    } else {
      ++other.more;
    }
  }
  return other;
}

Profile::OtherLines Profile::LinesOutside(std::string_view section, std::size_t named) const {
  const std::string& text = impl_->doc.text();
  const CodePage& scanned = impl_->doc.code_page();
  const std::string wanted = impl_->Given(section);
  OtherLines other;
  // A file whose one header is its first line and names the section has nothing outside it:
  // nearly every per-user file, answered without reading its lines again. (A section added
  // since counts as a second one, and the lines are read.)
  const ini::Document& doc = impl_->doc;
  if (doc.SectionCount() == 1 && doc.SectionHeader(0) == 0 &&
      ini::NamesEqual(doc.SectionName(0), wanted, scanned))
    return other;
  bool in_section = false, section_seen = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto [bounds, line] = ini::ParseLineAt(text, at, scanned);
    const std::string_view whole = std::string_view(text).substr(at, bounds.end - at);
    at = bounds.next;
    if (line.kind == ini::LineKind::Blank) continue;
    if (line.kind == ini::LineKind::Section) {
      in_section = !section_seen && ini::NamesEqual(CutAtNul(line.name), wanted, scanned);
      section_seen = section_seen || in_section;
    }
    if (in_section) continue;
    if (other.named.size() < named) {
      other.named.push_back(impl_->Answer(ini::Trim(whole, scanned)));
    } else {
      ++other.more;
    }
  }
  return other;
}

const CodePage& Profile::code_page() const { return impl_->code_page; }
ini::Encoding Profile::encoding() const { return impl_->doc.encoding(); }
const CodePage& Profile::stored_code_page() const { return impl_->doc.code_page(); }

std::string_view Profile::SourceBytes() const {
  return impl_->doc.encoding() == ini::Encoding::Ansi ? std::string_view(impl_->doc.text())
                                                      : std::string_view(impl_->marked_source);
}

std::string Profile::Serialize(LineBreaks breaks) const {
  std::string_view line_break = "\r\n";
  if (breaks == LineBreaks::File) {
    const std::string& text = impl_->doc.text();
    const ini::LineBounds first = ini::FindLineEnd(text, 0, impl_->doc.code_page());
    if (first.has_break) line_break = std::string_view(text).substr(first.end, first.next - first.end);
  }
  return ini::EncodeFile(impl_->doc.Render(line_break), impl_->doc.encoding());
}

}  // namespace q4t
