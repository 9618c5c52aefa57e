#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "conversion/messages.h"
#include "platform/text.h"

namespace q4t::cli {

using nlohmann::json;

std::string JsonReport(const ProbeResult& probe, const RunReport* report, int exit_code, unsigned code_page) {
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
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
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace q4t::cli
