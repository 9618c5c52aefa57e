// The executable's own path in the settings file's code page. The backend finds it in UTF-16,
// so that a folder name the code page cannot hold is an error rather than a path full of
// question marks.
#include <string>

#include "platform/files.h"
#include "platform/text.h"

namespace q4t {

Result<std::string> OwnExecutablePath(unsigned code_page) {
  auto wide = OwnExecutablePathUtf16();
  if (!wide) return wide.error();
  auto ansi = Utf16ToAnsi(*wide, code_page);
  if (ansi) return ansi;
  auto shown = Utf16ToAnsi(*wide, code_page, /*lenient=*/true);
  return Error{.kind = Error::Kind::Encoding,
               .operation = "find the program",
               .path = shown ? *shown : Utf16ToUtf8(*wide),
               .cause = Error::Cause::NoFormInCodePage,
               .code_page = code_page};
}

}  // namespace q4t
