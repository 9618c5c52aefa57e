/*
 * Runs a whole conversion or revert on a folder with nobody at the screen, and turns an ending
 * other than the expected one into an Error. Both functions open the file system with D: paired to
 * the caller's drive folder, probe the settings file, then hand that probe to the run together
 * with a QuietFrontEnd that answers in the user's place.
 */
#include "bench/folder_runs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/installation_names.h"
#include "conversion/outcome_terms.h"
#include "conversion/revert_run.h"
#include "conversion/settings_probe.h"
#include "platform/files.h"

namespace q4t::bench {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kCodePage = 932;

class QuietFrontEnd : public FrontEnd {
 public:
  QuietFrontEnd(const std::vector<std::string>& users, bool copy) : users_(users), copy_(copy) {}
  int UserCount() override { return static_cast<int>(users_.size()); }
  std::string UserAt(int i) override { return users_[static_cast<std::size_t>(i)]; }
  bool CopyDataChecked() override { return copy_; }
  // Each message is answered at once, so a run never waits here for a person.
  Answer Show(const Message&) override { return Answer::Ok; }

 private:
  // Held by reference: the list must outlive the front end.
  const std::vector<std::string>& users_;
  bool copy_;
};

std::unique_ptr<FileSystem> FilesOf(const fs::path& drive) {
  return OpenSystemFileSystem({kCodePage, {{"D:", drive.string()}}});
}

Error Ended(const char* run, const fs::path& inst, const std::string& how) {
  return Error{
      .kind = Error::Kind::Invalid, .operation = run, .path = inst.string(), .detail = "ended as " + how};
}

}  // namespace

Status ConvertFolder(const fs::path& inst, const fs::path& drive, RunKind kind) {
  const bool copy = kind == RunKind::ConvertCopyingData || kind == RunKind::DryRunCopyingData;
  const bool dry_run = kind == RunKind::DryRun || kind == RunKind::DryRunCopyingData;
  auto files = FilesOf(drive);
  const CodePage code_page = CodePage::Japanese();
  ProbeResult probe = ProbeSettings(*files, (inst / kSettingsFileName).string(), code_page);
  QuietFrontEnd ui(probe.users, copy);
  const RunOutcome outcome =
      RunConversion(*files, probe, code_page, ui, ConversionOptions{{.dry_run = dry_run}}).outcome;
  // A dry run has to end as DryRun; Converted would count as a failure there, just as DryRun does
  // for a real run.
  if (outcome != (dry_run ? RunOutcome::DryRun : RunOutcome::Converted))
    return Ended("conversion", inst, OutcomeName(outcome));
  return Status::Ok();
}

Status RevertFolder(const fs::path& inst, const fs::path& drive, int users) {
  auto files = FilesOf(drive);
  // Named because ui keeps a reference to it; a temporary would be gone before RunRevert uses the
  // front end.
  const std::vector<std::string> no_users;
  QuietFrontEnd ui(no_users, false);
  const CodePage code_page = CodePage::Japanese();
  ProbeResult probe = ProbeSettings(*files, (inst / kSettingsFileName).string(), code_page);
  RevertReport report = RunRevert(*files, probe, code_page, ui);
  if (report.outcome != RevertOutcome::Reverted)
    return Ended("revert", inst, RevertOutcomeName(report.outcome));
  const auto changed = std::count_if(report.reverted.begin(), report.reverted.end(),
                                     [](const RevertedUser& u) { return u.changed; });
  // The outcome Reverted alone is not enough: with 1000 users and 999 changed sections this still
  // fails, as "999 changed sections of 1000".
  if (changed != users)
    return Ended("revert", inst, std::to_string(changed) + " changed sections of " + std::to_string(users));
  return Status::Ok();
}

}  // namespace q4t::bench
