// The path rules: a path split into drive and directory and composed again with the rest as
// its name is the path itself; a sibling composed with a name that holds no separator stays in
// the folder it was built from; and no cut ever falls inside a double-byte character.
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/path_rules.h"

namespace {

// Whether `at` is where a character starts (or the end), walking `s` character by character.
bool OnCharacterBoundary(std::string_view s, std::size_t at, const q4t::CodePage& code_page) {
  std::size_t i = 0;
  while (i < at && i < s.size()) i += code_page.CharLength(s, i);
  return i == at;
}

// A separator (a character of its own) or a ':' byte anywhere: a drive is found by its second
// byte, whatever character it belongs to.
bool HasSeparatorOrColon(std::string_view name, const q4t::CodePage& code_page) {
  for (std::size_t i = 0; i < name.size(); i += code_page.CharLength(name, i))
    if (code_page.CharLength(name, i) == 1 && (name[i] == '\\' || name[i] == '/')) return true;
  return name.find(':') != std::string_view::npos;
}

std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q4t;
  using q4t::fuzz::Escape;
  q4t::fuzz::Input in(data, size);
  const unsigned choice = in.Byte();
  const CodePage code_page = (choice & 1) ? *CodePage::Get(1252) : CodePage::Japanese();
  const std::string path = in.Part("\1"), name = in.Part("\1"), ext = in.Rest();
  const std::string_view whole = UpToNul(path);
  constexpr std::size_t kNoLimit = 1u << 30;

  const DriveDir parts = SplitDriveDir(path, code_page);
  const std::size_t cut = parts.drive.size() + parts.dir.size();
  FUZZ_CHECK(whole.substr(0, cut) == parts.drive + parts.dir, Escape(path));
  FUZZ_CHECK(OnCharacterBoundary(whole, cut, code_page), Escape(path));
  auto again = ComposePath(parts.drive, parts.dir, whole.substr(cut), "", code_page, kNoLimit);
  FUZZ_CHECK(again.ok() && *again == whole, Escape(path));

  // Made in one string, the sibling is what composing the parts gives, a refusal included.
  for (const std::size_t limit : {kNoLimit, whole.size()}) {
    auto sibling = MakeSiblingPath(path, name, ext, code_page, limit);
    auto composed = ComposePath(parts.drive, parts.dir, name, ext, code_page, limit);
    FUZZ_CHECK(sibling.ok() == composed.ok() &&
                   (sibling.ok() ? *sibling == *composed
                                 : sibling.error().Describe() == composed.error().Describe()),
               Escape(path) + " + " + Escape(name) + "." + Escape(ext));
  }

  // A name and an extension without separators (nor a colon, which would make a drive of a
  // name composed at the start) keep the sibling in the folder.
  const std::string_view n = UpToNul(name), e = UpToNul(ext);
  if (HasSeparatorOrColon(n, code_page) || HasSeparatorOrColon(e, code_page)) return 0;
  if (!n.empty() && code_page.IsLeadByte(static_cast<unsigned char>(n.back())) && e.empty()) return 0;
  auto sibling = MakeSiblingPath(path, name, ext, code_page, kNoLimit);
  FUZZ_CHECK(sibling.ok(), Escape(path));
  const DriveDir where = SplitDriveDir(*sibling, code_page);
  FUZZ_CHECK(where.drive == parts.drive && where.dir == parts.dir,
             Escape(path) + " + " + Escape(name) + " -> " + Escape(*sibling));
  FUZZ_CHECK(OnCharacterBoundary(*sibling, where.drive.size() + where.dir.size(), code_page),
             Escape(*sibling));
  // The limit refuses rather than cuts.
  auto limited = MakeSiblingPath(path, name, ext, code_page, sibling->size());
  FUZZ_CHECK(!limited.ok() && limited.error().kind == Error::Kind::TooLong, Escape(*sibling));
  return 0;
}
