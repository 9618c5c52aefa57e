// The seam: every operation that a backend (platform/win32/, platform/posix/) supplies, and
// nothing more. A backend is one folder of sources, chosen at build time, that defines exactly
// what this header declares; whatever both platforms do alike is written once, above the seam,
// in platform/. A new operation is declared here, defined in both backends, and exposed to the
// core through the header of its topic (code_page.h, text.h, files.h, console.h,
// stop_request.h), which includes this one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace q4t {

class FileSystem;
struct FileSystemOptions;

// ---- Code pages (code_page.h)

// Which bytes begin a double-byte character.
using LeadBytes = std::array<bool, 256>;
// The lead bytes of code page `id` as the system knows them; false when it does not know the
// code page. Asked only for code pages that are not built in.
bool OsLeadBytes(unsigned id, LeadBytes& lead);
// The code page a Windows A function would use: GetACP() on Windows, 932 elsewhere.
unsigned DefaultAnsiCodePage();

// ---- Text (text.h)

// Bytes in code page `code_page` to UTF-16. Invalid sequences are an Encoding error unless `lenient`,
// in which case each undecodable byte becomes U+FFFD (for display only).
Result<std::u16string> AnsiToUtf16(std::string_view ansi, unsigned code_page, bool lenient = false);
// UTF-16 to code page `code_page`. A character without a mapping is an Encoding error unless
// `lenient`, in which case it becomes '?', as the Windows A functions answer it.
Result<std::string> Utf16ToAnsi(std::u16string_view text, unsigned code_page, bool lenient = false);

// ---- Files (files.h)

// The file system of this machine. The backend's class derives from SystemFileSystem
// (system_file_system.h), which supplies what both platforms do alike.
std::unique_ptr<FileSystem> OpenSystemFileSystem(const FileSystemOptions& options);
// The full path of the running executable, in UTF-16.
Result<std::u16string> OwnExecutablePathUtf16();
// Whether a file named `path` (bytes in code page `code_page`) can be made here, under its own
// name and under the temporary name it is written or copied under first: Windows counts the
// UTF-16 units of the last part (255) and of the whole path (MAX_PATH), POSIX the UTF-8 bytes
// of the last part (NAME_MAX) and of the whole path (PATH_MAX). TooLong, saying which limit,
// when it cannot; Encoding when the code page cannot decode it.
Status FitsAsFileName(std::string_view path, unsigned code_page);

// ---- Console (console.h)

enum class Stream { Out, Err };
// Prepares the process's console (locale on POSIX). Call once at start.
void InitConsole();
bool IsTerminal(Stream stream);
bool StdinIsTerminal();
// Writes UTF-8 text, converted to what the terminal shows (UTF-16 to a Windows console; the
// locale's encoding elsewhere). Text for a pipe or file is written as UTF-8.
void WriteText(Stream stream, std::string_view utf8);
// Changes the process's current directory; the error's detail is the system's text (UTF-8).
Status ChangeDirectory(const std::string& native_path);
// The current directory as a full path in UTF-8, for messages and reports.
std::string CurrentDirectoryForDisplay();
// The full path of the folder `native_path` names, relative ones taken from the current
// directory; an error with the system's text when no folder has that name (a file is none).
Result<std::string> FullFolderPath(const std::string& native_path);
// The size in bytes of the file `native_path` names; an error (NotFound, Denied, ...) with the
// system's text when it cannot be asked.
Result<std::uint64_t> FileSizeOf(const std::string& native_path);
// Whether a new file can be made in the current directory: one is made without a name that
// anyone could see (or under a temporary name) and gone again at once. The error carries the
// system's text.
Status CanCreateFilesHere();
// The language of the user's interface as the system keeps it ("ja", "en", ...), or empty
// where the locale's variables are the only setting (POSIX).
std::string SystemUiLanguage();

// ---- Stop requests (stop_request.h)

// While `watch` is true, a request to stop the process (SIGINT and SIGTERM on POSIX; Ctrl+C,
// Ctrl+Break and the console closing on Windows) no longer ends it but is noted for
// StopRequested; with false, such a request ends the process again as the system would.
// Closing the console (or logging off, or shutting down) ends the process whatever it does:
// its handler holds the process for at most kStopGraceMs, the time Windows gives it, so that
// the run reaches its safe point and says so before the system ends it.
void WatchStopRequests(bool watch);
// Whether a stop was requested while watched, since the process started.
bool StopRequested();
constexpr unsigned kStopGraceMs = 4500;

}  // namespace q4t
