#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace q4t::cli {

namespace {

using nlohmann::json;

const char* StateName(SettingsState s) {
  switch (s) {
    case SettingsState::NoSettingsFile: return "no_settings_file";
    case SettingsState::AlreadyMultiUser: return "already_multi_user";
    case SettingsState::NoUsers: return "no_users";
    case SettingsState::Ready: return "ready";
    case SettingsState::PathTooLong: return "path_too_long";
  }
  return "";
}

const char* SkipName(SkipReason r) {
  switch (r) {
    case SkipReason::Empty: return "empty";
    case SkipReason::DotName: return "dot_name";
    case SkipReason::BadCharacter: return "bad_character";
    case SkipReason::NotInCodePage: return "not_in_code_page";
    case SkipReason::TrailingSpaceOrDot: return "trailing_space_or_dot";
    case SkipReason::DeviceName: return "device_name";
    case SkipReason::SettingsName: return "settings_name";
    case SkipReason::Duplicate: return "duplicate";
    case SkipReason::PathTooLong: return "path_too_long";
    case SkipReason::NoKeys: return "no_keys";
  }
  return "";
}

const char* CopyName(CopyFailure f) {
  switch (f) {
    case CopyFailure::SourceMissing: return "source_missing";
    case CopyFailure::TargetExists: return "target_exists";
    case CopyFailure::NoAccess: return "no_access";
    case CopyFailure::PathTooLong: return "path_too_long";
    case CopyFailure::Other: return "other";
  }
  return "";
}

}  // namespace

const char* OutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Converted: return "converted";
    case RunOutcome::EmptyList: return "empty_list";
    case RunOutcome::Cancelled: return "cancelled";
    case RunOutcome::BackupExists: return "backup_exists";
    case RunOutcome::SettingsChanged: return "settings_changed";
    case RunOutcome::WriteFailed: return "write_failed";
    case RunOutcome::SwitchFailed: return "switch_failed";
    case RunOutcome::DryRun: return "dry_run";
  }
  return "";
}

std::string JsonReport(const ProbeResult& probe, const RunReport* report, int exit_code, unsigned cp) {
  auto text = [cp](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, cp); };
  json j;
  j["state"] = StateName(probe.state);
  j["exit_code"] = exit_code;
  j["settings_file"] = text(probe.settings_path);
  if (probe.state != SettingsState::Ready) {
    j["outcome"] = "nothing_to_convert";
    j["message"] = StatusText(probe.state);
    return j.dump(2) + "\n";
  }
  j["outcome"] = OutcomeName(report->outcome);
  j["backup_file"] = text(report->backup_path);
  j["resumed_switch"] = report->resumed_switch;
  j["converted"] = json::array();
  for (const WrittenUser& u : report->converted) {
    json e{{"user", text(u.user_id)}, {"settings_file", text(u.settings_file)}};
    if (!u.data_file.empty()) e["data_file"] = text(u.data_file);
    j["converted"].push_back(e);
  }
  j["skipped"] = json::array();
  for (const SkippedUser& s : report->skipped)
    j["skipped"].push_back(
        {{"user", text(s.user_id)}, {"reason", SkipName(s.reason)}, {"message", SkipReasonText(s.reason)}});
  j["copy_problems"] = json::array();
  for (const CopyProblem& p : report->copy_problems)
    j["copy_problems"].push_back({{"user", text(p.user_id)},
                                  {"source", text(p.source)},
                                  {"target", text(p.target)},
                                  {"reason", CopyName(p.reason)},
                                  {"message", CopyFailureText(p.reason)},
                                  {"detail", p.detail}});
  j["errors"] = json::array();
  for (const Error& e : report->write_errors)
    j["errors"].push_back({{"operation", e.operation}, {"path", text(e.path)}, {"detail", e.detail}});
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace q4t::cli
