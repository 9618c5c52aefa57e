#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "conversion/installation_names.h"
#include "conversion/outcome_terms.h"
#include "platform/text.h"

namespace q4t::cli {

using nlohmann::json;

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool IsFullPath(const std::string& path) {
  if (path.starts_with("/") || path.starts_with("\\\\")) return true;
  return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

void AddConversion(json& j, const CommandReport& c, unsigned code_page) {
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
  auto full = [&](const std::string& ansi) { return InFolder(c.folder, text(ansi)); };
  j["state"] = c.probe ? json(StateName(c.probe->state)) : json(nullptr);
  j["resumed_switch"] = c.run && c.run->resumed_switch;
  j["looks_like_utf8"] = c.run && c.run->looks_like_utf8;
  json converted = json::array(), skipped = json::array(), copies = json::array(), errors = json::array();
  // As for a revert: a run not carried out lists nothing.
  if (c.run && c.run->outcome != RunOutcome::Cancelled) {
    for (const WrittenUser& u : c.run->converted) {
      json e{{"user", text(u.user_id)}, {"settings_file", full(u.settings_file)}};
      if (!u.data_file.empty()) e["data_file"] = text(u.data_file);
      if (!u.own_data_file.empty()) e["own_data_file"] = text(u.own_data_file);
      converted.push_back(e);
    }
    for (const SkippedUser& s : c.run->skipped)
      skipped.push_back({{"user", text(s.user_id)},
                         {"reason", SkipReasonName(s.reason)},
                         {"message", SkipReasonText(s.reason)}});
    for (const CopyProblem& p : c.run->copy_problems)
      copies.push_back({{"user", text(p.user_id)},
                        {"source", text(p.source)},
                        {"target", text(p.target)},
                        {"reason", CopyFailureName(p.reason)},
                        {"message", CopyFailureText(p.reason)},
                        {"detail", p.detail}});
    for (const Error& e : c.run->write_errors)
      errors.push_back({{"operation", e.operation}, {"path", full(e.path)}, {"detail", e.detail}});
  }
  j["converted"] = converted;
  j["skipped"] = skipped;
  j["copy_problems"] = copies;
  j["errors"] = errors;
  // A change another program made during the switch, which only the backup held after it.
  json late{
      {"found", false}, {"updated", json::array()}, {"skipped", json::array()}, {"errors", json::array()}};
  if (c.run) {
    const LateChange& change = c.run->late_change;
    late["found"] = change.found;
    for (const WrittenUser& u : change.updated)
      late["updated"].push_back({{"user", text(u.user_id)}, {"settings_file", full(u.settings_file)}});
    for (const SkippedUser& s : change.skipped)
      late["skipped"].push_back({{"user", text(s.user_id)},
                                 {"reason", SkipReasonName(s.reason)},
                                 {"message", SkipReasonText(s.reason)}});
    for (const Error& e : change.errors)
      late["errors"].push_back({{"operation", e.operation}, {"path", full(e.path)}, {"detail", e.detail}});
  }
  j["late_change"] = late;
}

void AddRevert(json& j, const CommandReport& c, unsigned code_page) {
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
  auto full = [&](const std::string& ansi) { return InFolder(c.folder, text(ansi)); };
  const RevertReport* r = c.revert_report;
  // The lists say what was done (a dry run: what would be); a run that was not carried out
  // (cancelled, no terminal to ask on) did nothing, and says so with empty lists.
  const bool acted = r && r->outcome != RevertOutcome::Cancelled;
  j["kept_backup_file"] =
      acted && !r->kept_backup_path.empty() ? json(full(r->kept_backup_path)) : json(nullptr);
  j["finishing_interrupted_revert"] = acted && r->finishing;
  j["switched"] = r && r->switched;
  json reverted = json::array(), kept = json::array(), left = json::array(), copies = json::array(),
       marker = json::array(), changed = json::array(), errors = json::array();
  if (acted) {
    for (const RevertedUser& u : r->reverted)
      reverted.push_back({{"user", text(u.user_id)},
                          {"settings_file", full(u.settings_file)},
                          {"added", u.added},
                          {"changed", u.changed}});
    for (const KeptUser& u : r->kept)
      kept.push_back({{"user", text(u.user_id)},
                      {"reason", KeptReasonName(u.reason)},
                      {"message", KeptUserText(u)},
                      {"detail", u.detail}});
    for (const LeftAloneFile& f : r->left_alone)
      left.push_back({{"file", full(f.file)},
                      {"reason", LeftAloneReasonName(f.reason)},
                      {"message", LeftAloneReasonText(f.reason)},
                      {"detail", f.detail}});
    for (const DataCopyUser& u : r->data_copies)
      copies.push_back({{"user", text(u.user_id)}, {"file_path", text(u.file_path)}});
  }
  if (r) {
    for (const std::string& line : r->marker_extra) marker.push_back(text(line));
    for (const std::string& path : r->changed_files) changed.push_back(full(path));
    if (r->error)
      errors.push_back(
          {{"operation", r->error->operation}, {"path", full(r->error->path)}, {"detail", r->error->detail}});
  }
  j["reverted"] = reverted;
  j["kept"] = kept;
  j["left_alone"] = left;
  j["data_copies"] = copies;
  j["marker_content"] = marker;
  j["changed_files"] = changed;
  j["errors"] = errors;
}

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty() || IsFullPath(name)) return name;
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + kSeparator + name;
}

std::string JsonReport(const CommandReport& c, unsigned code_page) {
  json j;
  j["mode"] = c.revert ? "revert" : "convert";
  j["outcome"] = c.outcome;
  j["exit_code"] = c.exit_code;
  j["folder"] = c.folder;
  j["settings_file"] = c.settings_file;
  j["backup_file"] = InFolder(c.folder, kBackupFileName);
  j["messages"] = c.messages;
  if (c.revert)
    AddRevert(j, c, code_page);
  else
    AddConversion(j, c, code_page);
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace q4t::cli
