#include "platform/system_file_system.h"

#include <algorithm>
#include <string>

#include "platform/code_page.h"
#include "platform/text.h"

namespace q4t {

// Decoded first, so that the last part is found among characters: no trail byte is taken for a
// separator. The temporary name is the longer one, and the one a run writes first.
Status FitsWithin(std::string_view path, unsigned code_page, const NameLimits& limits) {
  // Nearly every path is ASCII, whose length in any unit is its length in bytes: decoding it
  // would cost more than the rest of planning a user.
  const std::string_view cut = CutAtNul(path);
  if (std::all_of(cut.begin(), cut.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    const std::size_t suffix = std::char_traits<char>::length(SystemFileSystem::kTempSuffix);
    const std::size_t last = cut.find_last_of("\\/");
    const std::size_t part = cut.size() - (last == cut.npos ? 0 : last + 1) + suffix;
    if (part <= limits.last_part && cut.size() + suffix < limits.whole) return Status::Ok();
  }
  auto wide = AnsiToUtf16(cut, code_page);
  if (!wide) return wide.error();
  std::u16string name = std::move(*wide);
  for (const char* c = SystemFileSystem::kTempSuffix; *c; ++c) name += static_cast<char16_t>(*c);
  const std::size_t last = name.find_last_of(u"\\/");
  const std::size_t part = limits.length(std::u16string_view(name).substr(last == name.npos ? 0 : last + 1));
  const std::size_t whole = limits.length(name);
  if (part <= limits.last_part && whole < limits.whole) return Status::Ok();
  const bool part_too_long = part > limits.last_part;
  return Error{.kind = Error::Kind::TooLong,
               .operation = "make a name",
               .path = std::string(path),
               .cause = part_too_long ? limits.name_too_long : limits.path_too_long,
               .needed = part_too_long ? part : whole + 1,
               .limit = part_too_long ? limits.last_part : limits.whole};
}

Status SystemFileSystem::LinkNoReplace(const std::string& existing, const std::string& link) {
  auto linked = HardLinkNoReplace(existing, link);
  if (!linked) return linked.error();
  if (*linked) return Status::Ok();
  return CopyNoReplace(existing, link);
}

Error SystemFileSystem::RenameError(Error error, const std::string& to) {
  error.target = to;
  return error;
}

}  // namespace q4t
