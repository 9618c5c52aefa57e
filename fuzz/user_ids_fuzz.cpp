// User IDs: whatever the bytes, an ID judged safe is text in the code page and gives a
// per-user settings path whose folder is the settings folder and whose name is the ID with
// ".ini" (or a path refused as too long, never a cut one). Duplicates are judged against the
// list, by the run, not here.
#include <cstdint>
#include <string>

#include "conversion/installation_paths.h"
#include "conversion/user_ids.h"
#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/path_rules.h"
#include "platform/text.h"
#include "tests/support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q4t;
  using q4t::fuzz::Escape;
  q4t::fuzz::Input in(data, size);
  const unsigned choice = in.Byte();
  const CodePage code_page = (choice & 1) ? *CodePage::Get(1252) : CodePage::Japanese();
  static const char* const kSettings[] = {
      "C:\\Apps\\Tool\\KumoTaba.ini", "\\\\server\\share\\dir\\KumoTaba.ini", "/srv/q4t/KumoTaba.ini",
      "KumoTaba.ini", "C:\\\x95\\\x83\\\\KumoTaba.ini"};  // 表 and ソ: trail bytes 0x5C
  const std::string settings = kSettings[(choice >> 1) % 5];
  const std::string id = in.Rest();

  if (UnsafeIdReason(id, code_page)) return 0;
  FUZZ_CHECK(AnsiToUtf16(id, code_page.id()).ok(), Escape(id));
  q4t::fuzz::MemoryFileSystem fs(code_page);
  const Profile no_settings = Profile::Empty(code_page);
  auto path = UserSettingsPath(ConversionContext{fs, code_page, settings, no_settings}, id);
  if (!path) {
    FUZZ_CHECK(path.error().kind == Error::Kind::TooLong, Escape(id));
    return 0;
  }
  const DriveDir folder = SplitDriveDir(settings, code_page), where = SplitDriveDir(*path, code_page);
  FUZZ_CHECK(where.drive == folder.drive && where.dir == folder.dir, Escape(id) + " -> " + Escape(*path));
  FUZZ_CHECK(*path == folder.drive + folder.dir + id + ".ini", Escape(*path));
  return 0;
}
