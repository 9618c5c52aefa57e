#include "platform/path_rules.h"

#include <string>

namespace q4t {

namespace {

// The parts are C strings to the runtime: whatever follows a NUL is not part of them.
std::string_view UpToNul(std::string_view s) {
  const std::size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether the last character of `s` (read character-wise, so the follower of a lead byte is
// never taken for a separator) is a backslash or a slash.
bool EndsWithSeparator(std::string_view s, const CodePage& cp) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); i += cp.CharLength(s, i)) last = i;
  return last != std::string_view::npos && cp.CharLength(s, last) == 1 && IsSeparator(s[last]);
}

}  // namespace

DriveDir SplitDriveDir(std::string_view path, const CodePage& cp) {
  path = UpToNul(path);
  DriveDir parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  // A lone lead byte at the end counts as one character of its own (CharLength gives 1), so the
  // scan never reaches past the terminator; not being a separator, it stays in the file name.
  std::size_t dir_end = 0;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t len = cp.CharLength(path, i);
    if (len == 1 && IsSeparator(path[i])) dir_end = i + 1;
    i += len;
  }
  parts.dir = std::string(path.substr(0, dir_end));
  return parts;
}

Result<std::string> ComposePath(std::string_view drive, std::string_view dir, std::string_view name,
                                std::string_view ext, const CodePage& cp, std::size_t limit) {
  drive = UpToNul(drive);
  dir = UpToNul(dir);
  name = UpToNul(name);
  ext = UpToNul(ext);

  std::string path;
  if (!drive.empty()) {
    path += drive[0];
    path += ':';
  }
  if (!dir.empty()) {
    path += dir;
    if (!EndsWithSeparator(dir, cp)) path += '\\';
  }
  path += name;
  if (!ext.empty()) {
    if (ext[0] != '.') path += '.';
    path += ext;
  }
  // A shortened path would name some other file, so a path that does not fit is refused whole.
  if (path.size() + 1 > limit) {
    return Error{Error::Kind::TooLong, "compose path", path, 0,
                 "the path needs " + std::to_string(path.size() + 1) + " bytes, at most " +
                     std::to_string(limit) + " are possible"};
  }
  return path;
}

Result<std::string> MakeSiblingPath(std::string_view path, std::string_view name, std::string_view ext,
                                    const CodePage& cp, std::size_t limit) {
  const DriveDir parts = SplitDriveDir(path, cp);
  return ComposePath(parts.drive, parts.dir, name, ext, cp, limit);
}

}  // namespace q4t
