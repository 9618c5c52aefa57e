#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "cli/options.h"
#include "conversion/messages.h"
#include "platform/text.h"

namespace q4t::cli {

using nlohmann::json;

namespace {

constexpr char kNoTerminal[] = "no_terminal";

// NoTerminalText without its program name and line end, as the object's message.
std::string NoTerminalMessage() {
  std::string text = NoTerminalText();
  const std::string prefix = "q4t-convert: ";
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string JsonReport(const ProbeResult& probe, const RunReport* report, int exit_code, unsigned code_page,
                       bool no_terminal) {
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
  json j;
  j["state"] = StateName(probe.state);
  j["exit_code"] = exit_code;
  j["settings_file"] = text(probe.settings_path);
  if (probe.state != SettingsState::Ready || !report) {
    j["outcome"] = "nothing_to_convert";
    j["message"] = StatusText(probe.state);
    return j.dump(2) + "\n";
  }
  j["outcome"] = no_terminal ? kNoTerminal : OutcomeName(report->outcome);
  if (no_terminal) j["message"] = NoTerminalMessage();
  j["backup_file"] = text(report->backup_path);
  j["resumed_switch"] = report->resumed_switch;
  j["looks_like_utf8"] = report->looks_like_utf8;
  j["converted"] = json::array();
  for (const WrittenUser& u : report->converted) {
    json e{{"user", text(u.user_id)}, {"settings_file", text(u.settings_file)}};
    if (!u.data_file.empty()) e["data_file"] = text(u.data_file);
    j["converted"].push_back(e);
  }
  j["skipped"] = json::array();
  for (const SkippedUser& s : report->skipped)
    j["skipped"].push_back({{"user", text(s.user_id)},
                            {"reason", SkipReasonName(s.reason)},
                            {"message", SkipReasonText(s.reason)}});
  j["copy_problems"] = json::array();
  for (const CopyProblem& p : report->copy_problems)
    j["copy_problems"].push_back({{"user", text(p.user_id)},
                                  {"source", text(p.source)},
                                  {"target", text(p.target)},
                                  {"reason", CopyFailureName(p.reason)},
                                  {"message", CopyFailureText(p.reason)},
                                  {"detail", p.detail}});
  j["errors"] = json::array();
  for (const Error& e : report->write_errors)
    j["errors"].push_back({{"operation", e.operation}, {"path", text(e.path)}, {"detail", e.detail}});
  // A change another program made during the switch, which only the backup held after it.
  const LateChange& late = report->late_change;
  json changed{{"found", late.found},
               {"updated", json::array()},
               {"skipped", json::array()},
               {"errors", json::array()}};
  for (const WrittenUser& u : late.updated)
    changed["updated"].push_back({{"user", text(u.user_id)}, {"settings_file", text(u.settings_file)}});
  for (const SkippedUser& s : late.skipped)
    changed["skipped"].push_back({{"user", text(s.user_id)},
                                  {"reason", SkipReasonName(s.reason)},
                                  {"message", SkipReasonText(s.reason)}});
  for (const Error& e : late.errors)
    changed["errors"].push_back({{"operation", e.operation}, {"path", text(e.path)}, {"detail", e.detail}});
  j["late_change"] = changed;
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string UsageErrorJson(const std::string& message, int exit_code) {
  json j{{"outcome", "usage_error"}, {"exit_code", exit_code}, {"message", message}};
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string RevertJsonReport(const RevertReport& r, int exit_code, unsigned code_page, bool no_terminal) {
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
  json j;
  j["mode"] = "revert";
  j["outcome"] = no_terminal ? kNoTerminal : RevertOutcomeName(r.outcome);
  if (no_terminal) j["message"] = NoTerminalMessage();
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
                         {"reason", KeptReasonName(u.reason)},
                         {"message", KeptUserText(u)},
                         {"detail", u.detail}});
  j["left_alone"] = json::array();
  for (const LeftAloneFile& f : r.left_alone)
    j["left_alone"].push_back({{"file", text(f.file)},
                               {"reason", LeftAloneReasonName(f.reason)},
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

}  // namespace q4t::cli
