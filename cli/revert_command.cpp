#include "cli/revert_command.h"

#include <nlohmann/json.hpp>

#include "cli/terminal_front_end.h"
#include "conversion/messages.h"
#include "conversion/revert_run.h"
#include "conversion/settings_probe.h"
#include "platform/console.h"
#include "platform/text.h"

namespace q4t::cli {

namespace {

using nlohmann::json;

const char* OutcomeName(RevertOutcome outcome) {
  switch (outcome) {
    case RevertOutcome::Reverted: return "reverted";
    case RevertOutcome::Finished: return "finished";
    case RevertOutcome::DryRun: return "dry_run";
    case RevertOutcome::NoSettingsFile: return "no_settings_file";
    case RevertOutcome::NotMultiUser: return "not_multi_user";
    case RevertOutcome::MarkerHoldsMore: return "marker_holds_more";
    case RevertOutcome::NoBackup: return "no_backup";
    case RevertOutcome::BackupUnreadable: return "backup_unreadable";
    case RevertOutcome::BackupMultiUser: return "backup_multi_user";
    case RevertOutcome::Cancelled: return "cancelled";
    case RevertOutcome::FilesChanged: return "files_changed";
    case RevertOutcome::Failed: return "failed";
  }
  return "";
}

const char* KeptName(KeptReason reason) {
  switch (reason) {
    case KeptReason::NoUserFile: return "no_user_file";
    case KeptReason::Unreadable: return "unreadable";
    case KeptReason::NoSection: return "no_section";
    case KeptReason::NotConverted: return "not_converted";
  }
  return "";
}

const char* LeftAloneName(LeftAloneReason reason) {
  switch (reason) {
    case LeftAloneReason::Unreadable: return "unreadable";
    case LeftAloneReason::NotOneSection: return "not_one_section";
    case LeftAloneReason::OtherName: return "other_name";
    case LeftAloneReason::UnsafeId: return "unsafe_id";
    case LeftAloneReason::SameUserAgain: return "same_user_again";
    case LeftAloneReason::NoKeys: return "no_keys";
  }
  return "";
}

int ExitCodeOf(RevertOutcome outcome) {
  switch (outcome) {
    case RevertOutcome::Reverted:
    case RevertOutcome::Finished:
    case RevertOutcome::DryRun: return kConverted;
    case RevertOutcome::NoSettingsFile:
    case RevertOutcome::NotMultiUser: return kNothingToConvert;
    case RevertOutcome::Cancelled: return kCancelled;
    default: return kAborted;
  }
}

std::string JsonReport(const RevertReport& r, int exit_code, unsigned cp) {
  auto text = [cp](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, cp); };
  json j;
  j["mode"] = "revert";
  j["outcome"] = OutcomeName(r.outcome);
  j["exit_code"] = exit_code;
  j["settings_file"] = text(r.settings_path);
  j["backup_file"] = text(r.backup_path);
  if (!r.kept_backup_path.empty()) j["kept_backup_file"] = text(r.kept_backup_path);
  j["finishing_interrupted_revert"] = r.finishing;
  j["switched"] = r.switched;
  j["reverted"] = json::array();
  for (const RevertedUser& u : r.reverted)
    j["reverted"].push_back({{"user", text(u.user_id)},
                             {"settings_file", text(u.settings_file)},
                             {"added", u.added},
                             {"changed", u.changed}});
  j["kept"] = json::array();
  for (const KeptUser& u : r.kept)
    j["kept"].push_back({{"user", text(u.user_id)},
                         {"reason", KeptName(u.reason)},
                         {"message", KeptReasonText(u)},
                         {"detail", u.detail}});
  j["left_alone"] = json::array();
  for (const LeftAloneFile& f : r.left_alone)
    j["left_alone"].push_back({{"file", text(f.file)},
                               {"reason", LeftAloneName(f.reason)},
                               {"message", LeftAloneReasonText(f.reason)},
                               {"detail", f.detail}});
  j["data_copies"] = json::array();
  for (const DataCopyUser& u : r.data_copies)
    j["data_copies"].push_back({{"user", text(u.user_id)}, {"file_path", text(u.file_path)}});
  j["marker_content"] = json::array();
  for (const std::string& line : r.marker_extra) j["marker_content"].push_back(text(line));
  j["changed_files"] = json::array();
  for (const std::string& path : r.changed_files) j["changed_files"].push_back(text(path));
  j["errors"] = json::array();
  if (r.error)
    j["errors"].push_back(
        {{"operation", r.error->operation}, {"path", text(r.error->path)}, {"detail", r.error->detail}});
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void PrintPlan(const RevertReport& plan, unsigned cp) {
  auto show = [cp](const std::string& s) { return AnsiToUtf8ForDisplay(s, cp); };
  std::string text = "切り戻しの予定 (何も変更していません):\n";
  for (const RevertedUser& u : plan.reverted) {
    text += "  " + show(u.user_id) + " ← " + show(u.settings_file);
    if (u.added) text += " (追加)";
    if (!u.changed) text += " (変更なし)";
    text += "\n";
  }
  for (const KeptUser& u : plan.kept)
    text += "  変換前のまま: " + show(u.user_id) + " (" + KeptReasonText(u) + ")\n";
  for (const LeftAloneFile& f : plan.left_alone)
    text += "  取り込まない: " + show(f.file) + " (" + LeftAloneReasonText(f.reason) + ")\n";
  for (const DataCopyUser& u : plan.data_copies)
    text += "  データファイル: " + show(u.user_id) + " : " + show(u.file_path) + "\n";
  if (!plan.finishing) text += "  " + show(plan.settings_path) + " ← " + show(plan.backup_path) + "\n";
  text += "  " + show(plan.backup_path) + " → " + show(plan.kept_backup_path) + "\n";
  WriteText(Stream::Out, text);
}

// The terminal, except that a confirmation with no terminal to answer it and no --yes is a
// usage error, as it is for a conversion; refusals before it still say what they are.
class RevertFrontEnd : public TerminalFrontEnd {
 public:
  RevertFrontEnd(unsigned cp, const Options& o, bool can_ask)
      : TerminalFrontEnd({}, cp, false, o.yes, o.json), can_ask_(can_ask || o.yes) {
    SetProgressLabel("読み込み中");
  }
  Answer Show(const Message& message) override {
    if (message.buttons == BoxButtons::OkCancel && !can_ask_) {
      no_terminal = true;
      return Answer::Cancel;
    }
    return TerminalFrontEnd::Show(message);
  }
  bool no_terminal = false;

 private:
  bool can_ask_;
};

}  // namespace

int RunRevertCommand(const Options& o, FileSystem& fs, const CodePage& cp) {
  RevertFrontEnd ui(cp.id(), o, StdinIsTerminal());
  RevertReport report = RunRevert(fs, kSettingsFileName, cp, ui, RunOptions{o.dry_run});
  int code = ExitCodeOf(report.outcome);
  if (ui.no_terminal) {
    WriteText(Stream::Err,
              "q4t-convert: 確認のための端末がありません。--yes を指定してください "
              "(no terminal to confirm on: use --yes)\n");
    code = kUsage;
  }
  if (report.outcome == RevertOutcome::DryRun && !o.json) PrintPlan(report, cp.id());
  if (o.json) WriteText(Stream::Out, JsonReport(report, code, cp.id()));
  return code;
}

}  // namespace q4t::cli
