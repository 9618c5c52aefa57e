// The few file operations the core needs. Names are byte strings in the settings file's code
// page, as the Windows A functions take them; the POSIX backend translates them to the file
// system's UTF-8 and finds names ignoring letter case, as Windows would. Every call is virtual
// so that a test can wrap the real file system and fail or stop at any chosen operation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/result.h"

namespace q4t {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Whether `path` opens for reading with read sharing only (on Windows: CreateFileA with
  // GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING): false for a missing file, a folder, a file
  // without read access, or one another process holds open for writing.
  virtual bool CanOpenForReading(const std::string& path) = 0;
  // The whole file. NotFound when it does not exist.
  virtual Result<std::string> ReadFile(const std::string& path) = 0;
  // Whether a file or folder of that name exists (found ignoring case, as Windows would).
  virtual Result<bool> Exists(const std::string& path) = 0;
  // Whether `path` names a folder (found ignoring case); false when a file or nothing has that
  // name. On POSIX a folder already listed answers for a name it does not hold, as for a name
  // about to be created.
  virtual Result<bool> IsFolder(const std::string& path) = 0;
  // Whether the file holds exactly `bytes`, compared in chunks without reading it whole.
  // NotFound when it does not exist.
  virtual Result<bool> ContentEquals(const std::string& path, std::string_view bytes) = 0;
  // The names of the files (not folders) in `folder`, given as SplitDriveDir gives a folder
  // (empty for the current one), in no particular order. A name the code page cannot spell
  // is left out: no function taking these names could open it. Given `folders`, the same
  // listing puts there the names of the folders in `folder` (not "." and ".."), so that one
  // listing tells a name that is free from one a folder takes.
  virtual Result<std::vector<std::string>> ListFiles(const std::string& folder,
                                                     std::vector<std::string>* folders = nullptr) = 0;
  // Whether both names are the same file: one file under two spellings or two names (a link).
  // False when either does not exist.
  virtual Result<bool> SameFile(const std::string& a, const std::string& b) = 0;

  // Replaces or creates `path` atomically: a temporary file in the same folder, then a rename
  // over the target. Readers see the old or the new content, never a mix. Content that replaces
  // a file is on disk before it takes the name, so a crash cannot leave neither; a new file's
  // content is on disk after the next Barrier().
  virtual Status WriteFileReplace(const std::string& path, std::string_view bytes) = 0;
  // Creates `path` atomically unless a file of that name (in any letter case) exists: Exists
  // error then, and the existing file is untouched. Readers see no file or the whole new one.
  // Durable after the next Barrier(), like WriteFileReplace.
  virtual Status WriteFileNoReplace(const std::string& path, std::string_view bytes) = 0;
  // Copies `from` to `to` unless `to` exists (Exists error). The copy is made under a
  // temporary name and put in place without replacing, so no partial copy ever carries the
  // target's name.
  virtual Status CopyNoReplace(const std::string& from, const std::string& to) = 0;
  // Gives the file `existing` the second name `link` (a hard link) without replacing anything;
  // where the file system has no links, a CopyNoReplace. Exists error when `link` exists.
  virtual Status LinkNoReplace(const std::string& existing, const std::string& link) = 0;
  // Renames `from` to `to`, replacing `to` atomically. A read-only `to` is replaced too, as a
  // POSIX rename replaces it, unless it is a second name of a file (then Denied on Windows).
  virtual Status RenameReplace(const std::string& from, const std::string& to) = 0;
  // Renames `from` to `to` unless a file of that name (in any letter case) exists: Exists
  // error then, and both files are untouched. Durable after the next Barrier().
  virtual Status RenameNoReplace(const std::string& from, const std::string& to) = 0;
  // Everything written so far through this object is on disk when this returns (one syncfs on
  // Linux; on Windows every file written since the last barrier is flushed, several at once).
  virtual Status Barrier(const std::string& folder) = 0;
};

struct FileSystemOptions {
  unsigned code_page = 932;  // the code page of the names passed in
  // POSIX only: path prefixes ("D:", "\\\\server\\share") mapped to local folders, so that the
  // Windows paths stored in settings files can be followed. The folders are native paths, used
  // as they are; a drive or share that no prefix maps is a NotFound error.
  std::vector<std::pair<std::string, std::string>> prefix_map;
  // POSIX only: whether a path rooted without a drive ("\\dir\\x", "/dir/x") that no prefix maps
  // names a file under this machine's root. A Windows client reads such a path from a settings
  // file on its own current drive, which this machine cannot know: the command line turns this
  // off, and such a path is then NotFound as on a drive no prefix maps ("\\" or "/" as a prefix
  // maps them all). Tests and tools that name native files by full paths leave it on.
  bool rooted_paths_are_local = true;
};

// OpenSystemFileSystem(options), the file system of this machine, is the backend's (backend.h).

// The full path of the running executable, in code page `code_page`; an Encoding error when the code
// page cannot spell it.
Result<std::string> OwnExecutablePath(unsigned code_page);

}  // namespace q4t
