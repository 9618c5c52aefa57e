#include "platform/path_rules.h"

#include <string>

namespace q4t {

std::size_t FindSeparator(std::string_view path, std::size_t from, const CodePage& code_page) {
  for (std::size_t i = from; i < path.size(); i += code_page.CharLength(path, i))
    if (IsSeparator(path[i]) && code_page.CharLength(path, i) == 1) return i;
  return std::string_view::npos;
}

// A lone lead byte at the end counts as one character of its own (CharLength gives 1), so the
// scan never reaches past the end; not being a separator, it stays in the file name.
std::string_view ShareOf(std::string_view path, const CodePage& code_page) {
  const std::size_t server_end = FindSeparator(path, 2, code_page);
  if (server_end == std::string_view::npos) return path;
  return path.substr(0, FindSeparator(path, server_end + 1, code_page));
}

std::size_t FindLastSeparator(std::string_view path, const CodePage& code_page) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = FindSeparator(path, 0, code_page); i != std::string_view::npos;
       i = FindSeparator(path, i + 1, code_page))
    last = i;
  return last;
}

bool EndsWithSeparator(std::string_view path, const CodePage& code_page) {
  const std::size_t last = FindLastSeparator(path, code_page);
  return last != std::string_view::npos && last + 1 == path.size();
}

// The parts are C strings to the runtime: whatever follows a NUL is not part of them.
DriveDir SplitDriveDir(std::string_view path, const CodePage& code_page) {
  path = CutAtNul(path);
  DriveDir parts;
  if (HasDrive(path)) {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  const std::size_t last = FindLastSeparator(path, code_page);
  parts.dir = std::string(path.substr(0, last == std::string_view::npos ? 0 : last + 1));
  return parts;
}

Result<std::string> ComposePath(std::string_view drive, std::string_view dir, std::string_view name,
                                std::string_view ext, const CodePage& code_page, std::size_t limit) {
  drive = CutAtNul(drive);
  dir = CutAtNul(dir);
  name = CutAtNul(name);
  ext = CutAtNul(ext);

  std::string path;
  if (!drive.empty()) {
    path += drive[0];
    path += ':';
  }
  if (!dir.empty()) {
    path += dir;
    if (!EndsWithSeparator(dir, code_page)) path += '\\';
  }
  path += name;
  if (!ext.empty()) {
    if (ext[0] != '.') path += '.';
    path += ext;
  }
  // A shortened path would name some other file, so a path that does not fit is refused whole.
  if (path.size() + 1 > limit) {
    return Error{.kind = Error::Kind::TooLong,
                 .operation = "compose path",
                 .path = path,
                 .cause = Error::Cause::PathBytes,
                 .needed = path.size() + 1,
                 .limit = limit};
  }
  return path;
}

// ComposePath(SplitDriveDir(path)), made in one string: a run makes one for every user. The
// drive and directory that SplitDriveDir takes are the bytes of `path` up to its last separator,
// which ComposePath keeps as they are (the directory already ends in that separator).
Result<std::string> MakeSiblingPath(std::string_view path, std::string_view name, std::string_view ext,
                                    const CodePage& code_page, std::size_t limit) {
  path = CutAtNul(path);
  name = CutAtNul(name);
  ext = CutAtNul(ext);
  const std::size_t drive = HasDrive(path) ? 2 : 0;
  const std::size_t last = FindLastSeparator(path.substr(drive), code_page);
  const std::size_t folder = drive + (last == std::string_view::npos ? 0 : last + 1);
  const bool dot = !ext.empty() && ext[0] != '.';
  std::string sibling;
  sibling.reserve(folder + name.size() + (dot ? 1 : 0) + ext.size());
  sibling.append(path.substr(0, folder)).append(name);
  if (dot) sibling += '.';
  sibling.append(ext);
  if (sibling.size() + 1 > limit)  // refused as ComposePath refuses it, with its words
    return ComposePath(path.substr(0, drive), path.substr(drive, folder - drive), name, ext, code_page,
                       limit);
  return sibling;
}

}  // namespace q4t
