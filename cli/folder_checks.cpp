#include "cli/folder_checks.h"

#include "conversion/installation_names.h"
#include "conversion/outcome_terms.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace q4t::cli {

std::optional<std::string> WhySettingsUnreadable(FileSystem& fs) {
  auto there = fs.Exists(kSettingsFileName);
  if (!there.ok()) return there.error().detail;
  if (!*there) return std::nullopt;
  auto bytes = fs.ReadFile(kSettingsFileName);
  if (!bytes) return bytes.error().detail;
  // Readable, yet not openable with read sharing: another program has it open for writing.
  return std::string();
}

bool FolderTakesNewFiles(CommandHost& host, Reporter& reporter, const std::string& folder) {
  Status can = host.CanCreateFiles();
  if (can) return true;
  reporter.Tell(CliText::FolderNotWritable, {folder, ErrorDetail(can.error(), reporter.language())});
  return false;
}

#ifndef _WIN32
namespace {

// Only where drives and shares are mapped to local folders (--map) can one be unmapped.
// "K:" of "K:\共有\データ.kvt", "\\srv\share" of "\\srv\share\x.kvt", "\" of a path rooted
// without a drive (on each Windows client's current drive), as the file system names what no
// prefix maps; empty for a path relative to the folder.
std::string DriveOrShare(std::string_view path) {
  if (HasDrive(path)) return std::string(path.substr(0, 2));
  if (IsSharePath(path)) return std::string(ShareOf(path, CodePage::Utf8()));
  if (IsRootedWithoutDrive(path)) return "\\";
  return {};
}

}  // namespace
#endif

void TellAboutDataFiles(Reporter& reporter, const RunReport& report, unsigned code_page,
                        [[maybe_unused]] const std::vector<std::pair<std::string, std::string>>& maps) {
  auto show = [code_page](const std::string& s) { return AnsiToUtf8ForDisplay(s, code_page); };
  for (const WrittenUser& u : report.converted)
    if (!u.own_data_file.empty())
      reporter.Tell(CliText::OwnDataFile, {show(u.user_id), show(u.own_data_file)}, Stream::Out);
#ifndef _WIN32
  for (const CopyProblem& p : report.copy_problems) {
    if (p.reason != CopyFailure::SourceMissing) continue;
    const std::string prefix = DriveOrShare(show(p.source));  // UTF-8: no trail byte is a backslash
    if (prefix.empty()) continue;
    bool mapped = false;
    for (const auto& [from, dir] : maps)
      mapped = mapped || FoldCaseKey(from, 65001) == FoldCaseKey(prefix, 65001);
    // As --map takes it: "D:=DIR", "\\\\srv\\share:=DIR", "\\:=DIR".
    const std::string option = prefix.ends_with(':') ? prefix : prefix + ":";
    if (!mapped) reporter.Tell(CliText::MapHint, {show(p.user_id), show(p.source), prefix, option});
  }
#endif
}

}  // namespace q4t::cli
