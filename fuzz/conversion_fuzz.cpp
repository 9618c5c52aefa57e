// The whole conversion over an in-memory file system, on any settings file, with or without
// data copies, and with one call through the file-system seam failing if the input says so.
// After the run: the settings path holds the former file or the fresh one; a backup, if
// present, is the former file byte for byte; the shared data file is untouched; every user
// the report names as converted has a file that reads back that user's values; a run with no
// failure converts, or refuses when no user would get a file; and after a failure, a rerun ends where an
// undisturbed run ends.
#include <cstdint>
#include <string>

#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/installation_paths.h"
#include "conversion/settings_probe.h"
#include "conversion/settings_switch.h"
#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/ascii_case.h"
#include "tests/support/call_faults.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/scripted_front_end.h"

namespace q4t::fuzz {
namespace {

constexpr char kSettings[] = "C:\\Q\\KumoTaba.ini";
constexpr char kShared[] = "C:\\Q\\data\\shared.kvt";

bool IsFilePathKey(const std::string& key) { return EqualsIgnoringAsciiCase(key, kFilePathKey); }

struct Run {
  SettingsState state = SettingsState::NoSettingsFile;
  RunReport report;
};

Run Convert(FileSystem& fs, bool copy_data, const CodePage& code_page) {
  Run run;
  ProbeResult probe = ProbeSettings(fs, kSettings, code_page);
  run.state = probe.state;
  if (probe.state != SettingsState::Ready) return run;
  testing::ScriptedFrontEnd ui(probe.users, copy_data);
  run.report = RunConversion(fs, probe, code_page, ui);
  return run;
}

MemoryFileSystem Installation(const std::string& settings, const CodePage& code_page) {
  MemoryFileSystem fs(code_page);
  fs.Put(kSettings, settings);
  fs.Put(kShared, "DATA");
  return fs;
}

std::map<std::u16string, std::string> Contents(const MemoryFileSystem& fs) {
  std::map<std::u16string, std::string> out;
  for (const auto& [key, file] : fs.files) out[key] = file.bytes;
  return out;
}

}  // namespace
}  // namespace q4t::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q4t;
  using namespace q4t::fuzz;
  Input in(data, size);
  const unsigned flags = in.Byte(), fail_at = in.Byte();
  const bool copy_data = flags & 1;
  const auto fault = static_cast<testing::Fault>((flags >> 1) % 5);
  const std::string former = in.Rest();
  const CodePage code_page = CodePage::Japanese();

  MemoryFileSystem undisturbed = Installation(former, code_page);
  const Run reference = Convert(undisturbed, copy_data, code_page);
  // Undisturbed, a run converts and gives someone a file, or refuses when nobody would get one.
  if (reference.state == SettingsState::Ready)
    FUZZ_CHECK(reference.report.converted.empty() ? reference.report.outcome == RunOutcome::NoUserToConvert
                                                  : reference.report.outcome == RunOutcome::Converted,
               Escape(former));

  MemoryFileSystem memory = Installation(former, code_page);
  testing::CallFaults fs(memory);
  fs.fail_at = static_cast<int>(fail_at % 64);
  fs.fault = fault;
  const Run run = Convert(fs, copy_data, code_page);
  const std::string detail = Escape(former) + " (failed call " + std::to_string(fs.fail_at) + ")";

  const std::string* now = memory.Get(kSettings);
  FUZZ_CHECK(now && (*now == former || *now == FreshSettingsBytes(code_page)), detail);
  if (const std::string* backup = memory.Get(BackupPath(kSettings))) FUZZ_CHECK(*backup == former, detail);
  FUZZ_CHECK(memory.Get(kShared) && *memory.Get(kShared) == "DATA", detail);
  if (run.state != SettingsState::Ready) return 0;
  const RunReport& r = run.report;
  if (r.outcome != RunOutcome::Converted) FUZZ_CHECK(*now == former, detail);

  const Profile settings = Profile::Parse(former, code_page);
  for (const WrittenUser& user : r.converted) {
    const std::string* bytes = memory.Get(user.settings_file);
    FUZZ_CHECK(bytes != nullptr, detail + " " + Escape(user.user_id));
    const Profile mine = Profile::Parse(*bytes, code_page);
    for (const auto& [key, value] : settings.Entries(user.user_id)) {
      const bool copied = IsFilePathKey(key) && !user.data_file.empty();
      // What a lookup of the name finds, as Windows answers it: a name cut at a NUL after white
      // space finds the value of its trimmed name, or none.
      const auto expected = copied ? std::optional<std::string>(user.data_file)
                                   : std::optional<std::string>(settings.Value(user.user_id, key));
      FUZZ_CHECK(mine.Value(user.user_id, key) == expected,
                 detail + " user " + Escape(user.user_id) + " key " + Escape(key) + ": " +
                     Escape(mine.GetString(user.user_id, key, "(none)")) + " instead of " +
                     Escape(expected.value_or("(none)")));
    }
    if (!user.data_file.empty()) FUZZ_CHECK(memory.Get(user.data_file) != nullptr, detail);
  }

  // A rerun without the failure ends where the undisturbed run ended, unless the failure was
  // a data copy, which a finished run names and does not retry.
  Convert(memory, copy_data, code_page);
  const bool copy_missed =
      r.outcome == RunOutcome::Converted && r.copy_problems.size() != reference.report.copy_problems.size();
  if (!copy_missed) FUZZ_CHECK(Contents(memory) == Contents(undisturbed), detail);
  return 0;
}
