// Sibling paths, byte-exact and aware of double-byte characters: the rules of the C runtime's
// _splitpath and _makepath, except that a path that would not fit is an error rather
// than a cut path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/result.h"

namespace q4t {

// The platform's limit on a path in bytes, the terminating NUL included (MAX_PATH on Windows).
#ifdef _WIN32
inline constexpr std::size_t kMaxPath = 260;
#else
inline constexpr std::size_t kMaxPath = 4096;
#endif

// '\' and '/' both separate the parts of a path, but only as characters of their own: the
// second byte of a double-byte character is never a separator, even where its value is 0x5C or
// 0x2F. IsSeparator looks at one byte; FindSeparator also knows where characters begin.
inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// Whether `path` begins with a drive ("C:"): its second byte is a colon.
inline bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }
// Whether `path` begins with a share ("\\server\share"): two separators.
inline bool IsSharePath(std::string_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}
// Whether `path` is rooted without a drive ("\data\x.kvt"): one separator first, not two. On
// Windows such a path is on each client's current drive.
inline bool IsRootedWithoutDrive(std::string_view path) {
  return !path.empty() && IsSeparator(path[0]) && !IsSharePath(path);
}
// The first separator at or after `from` (a character boundary), read character-wise; npos
// when there is none.
std::size_t FindSeparator(std::string_view path, std::size_t from, const CodePage& code_page);
// The last separator of `path`, read character-wise; npos when there is none.
std::size_t FindLastSeparator(std::string_view path, const CodePage& code_page);
// "\\server\share" of a share path (IsSharePath): up to the separator after the share's name;
// the whole path where it ends before.
std::string_view ShareOf(std::string_view path, const CodePage& code_page);
// Whether the last character of `path` is a separator (a double-byte character whose second
// byte is 0x5C is not).
bool EndsWithSeparator(std::string_view path, const CodePage& code_page);

struct DriveDir {
  std::string drive;  // "C:" or empty
  std::string dir;    // up to and including the last separator, or empty
};

// Drive and directory of `path`. A lead byte's follower is never a separator; the scan stops at
// the first NUL byte. The directory is never cut (the runtime cuts it at 255 bytes).
DriveDir SplitDriveDir(std::string_view path, const CodePage& code_page);

// drive[0] ':' dir ['\'] name ['.'] ext, each part optional, as _makepath joins them.
// TooLong when the result and its terminator would exceed `limit` bytes.
Result<std::string> ComposePath(std::string_view drive, std::string_view dir, std::string_view name,
                                std::string_view ext, const CodePage& code_page,
                                std::size_t limit = kMaxPath);

// ComposePath over the drive and directory of `path`.
Result<std::string> MakeSiblingPath(std::string_view path, std::string_view name, std::string_view ext,
                                    const CodePage& code_page, std::size_t limit = kMaxPath);

}  // namespace q4t
