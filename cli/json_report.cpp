#include "cli/json_report.h"

#include <map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "cli/json_writer.h"
#include "conversion/installation_names.h"
#include "conversion/outcome_terms.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace q4t::cli {

using nlohmann::json;

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// A POSIX path from "/", a share, or a drive with its root folder.
bool IsFullPath(const std::string& path) {
  if (path.starts_with("/") || IsSharePath(path)) return true;
  return HasDrive(path) && path.size() >= 3 && IsSeparator(path[2]);
}

// The top-level members: those held whole, and the lists with a row per user, written row by row
// (JsonWriter) so that the object of a run of 100,000 users is never held whole.
struct JsonObject {
  json whole;
  std::map<std::string, Rows> lists;

  void Add(const std::string& name, Rows rows) {
    whole[name] = json::array();  // keeps the member's place among the others
    lists[name] = std::move(rows);
  }
};

// What failed, on which file (for a rename, and to which name), and why, in the user's language
// where the cause is one the tool found itself.
template <class Full>
json ErrorObject(const Error& e, const Full& full, Language language) {
  json o{{"operation", e.operation}, {"path", full(e.path)}, {"detail", ErrorDetail(e, language)}};
  if (!e.target.empty()) o["target"] = full(e.target);
  return o;
}

void AddConversion(JsonObject& o, const CommandReport& c, unsigned code_page) {
  json& j = o.whole;
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
  // Kept by the lists written later, so by value.
  auto full = [text, folder = c.folder](const std::string& ansi) { return InFolder(folder, text(ansi)); };
  j["state"] = c.probe ? json(StateName(c.probe->state)) : json(nullptr);
  j["resumed_switch"] = c.run && c.run->resumed_switch;
  j["looks_like_utf8"] = c.run && c.run->looks_like_utf8;
  // As for a revert: a run not carried out lists nothing.
  const RunReport* run = c.run && c.run->outcome != RunOutcome::Cancelled ? c.run : nullptr;
  o.Add("converted", [=](const auto& row) {
    if (run)
      for (const WrittenUser& u : run->converted) {
        json e{{"user", text(u.user_id)}, {"settings_file", full(u.settings_file)}};
        if (!u.data_file.empty()) e["data_file"] = text(u.data_file);
        if (!u.own_data_file.empty()) e["own_data_file"] = text(u.own_data_file);
        row(e);
      }
  });
  o.Add("skipped", [=](const auto& row) {
    if (run)
      for (const SkippedUser& s : run->skipped)
        row({{"user", text(s.user_id)},
             {"reason", SkipReasonName(s.reason)},
             {"message", SkipReasonText(s.reason, c.language)}});
  });
  o.Add("copy_problems", [=](const auto& row) {
    if (run)
      for (const CopyProblem& p : run->copy_problems)
        row({{"user", text(p.user_id)},
             {"source", text(p.source)},
             {"target", text(p.target)},
             {"reason", CopyFailureName(p.reason)},
             {"message", CopyFailureText(p.reason, c.language)},
             {"detail", ErrorDetail(p.error, c.language)}});
  });
  std::size_t adopted = 0;
  if (run)
    for (const ExistingUserFile& f : run->existing_files) adopted += f.adopted ? 1 : 0;
  j["adopted_files"] = adopted;
  o.Add("existing_files", [=](const auto& row) {
    if (run)
      for (const ExistingUserFile& f : run->existing_files) {
        json keys = json::array();
        for (const std::string& key : f.surviving) keys.push_back(text(key));
        row({{"user", text(f.user_id)},
             {"settings_file", full(f.settings_file)},
             {"adopted", f.adopted},
             {"surviving_keys", keys}});
      }
  });
  // A stopped run: the files it created, which a rerun takes over or the user may delete (those
  // that were there before it are not theirs to delete).
  const RunReport* stopped = run && run->outcome == RunOutcome::Stopped ? run : nullptr;
  o.Add("stopped_files", [=](const auto& row) {
    if (!stopped) return;
    const std::unordered_set<std::string> before(stopped->existed_before.begin(),
                                                 stopped->existed_before.end());
    for (const WrittenUser& u : stopped->converted) {
      if (!before.contains(u.settings_file)) row(full(u.settings_file));
      if (!u.data_file.empty() && !before.contains(u.data_file)) row(text(u.data_file));
    }
  });
  json errors = json::array();
  if (run)
    for (const Error& e : run->write_errors) errors.push_back(ErrorObject(e, full, c.language));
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
                                 {"message", SkipReasonText(s.reason, c.language)}});
    for (const Error& e : change.errors) late["errors"].push_back(ErrorObject(e, full, c.language));
  }
  j["late_change"] = late;
}

void AddRevert(JsonObject& o, const CommandReport& c, unsigned code_page) {
  json& j = o.whole;
  auto text = [code_page](const std::string& ansi) { return AnsiToUtf8ForDisplay(ansi, code_page); };
  // Kept by the lists written later, so by value.
  auto full = [text, folder = c.folder](const std::string& ansi) { return InFolder(folder, text(ansi)); };
  const RevertReport* r = c.revert_report;
  // The lists say what was done (a dry run: what would be); a run that was not carried out
  // (cancelled, no terminal to ask on) did nothing, and says so with empty lists.
  const bool acted = r && r->outcome != RevertOutcome::Cancelled;
  j["kept_backup_file"] =
      acted && !r->kept_backup_path.empty() ? json(full(r->kept_backup_path)) : json(nullptr);
  j["finishing_interrupted_revert"] = acted && r->finishing;
  j["switched"] = r && r->switched;
  const RevertReport* done = acted ? r : nullptr;
  o.Add("reverted", [=](const auto& row) {
    if (done)
      for (const RevertedUser& u : done->reverted)
        row({{"user", text(u.user_id)},
             {"settings_file", full(u.settings_file)},
             {"added", u.added},
             {"changed", u.changed}});
  });
  o.Add("kept", [=](const auto& row) {
    if (done)
      for (const KeptUser& u : done->kept)
        row({{"user", text(u.user_id)},
             {"reason", KeptReasonName(u.reason)},
             {"message", KeptUserText(u, c.language)},
             {"detail", ErrorDetail(u.error, c.language)}});
  });
  o.Add("left_alone", [=](const auto& row) {
    if (done)
      for (const LeftAloneFile& f : done->left_alone)
        row({{"file", full(f.file)},
             {"reason", LeftAloneReasonName(f.reason)},
             {"message", LeftAloneReasonText(f.reason, c.language)},
             {"detail", ErrorDetail(f.error, c.language)}});
  });
  o.Add("data_copies", [=](const auto& row) {
    if (done)
      for (const DataCopyUser& u : done->data_copies)
        row({{"user", text(u.user_id)}, {"file_path", text(u.file_path)}});
  });
  o.Add("not_carried", [=](const auto& row) {
    if (done)
      for (const NotCarriedKey& k : done->not_carried)
        row({{"user", text(k.user_id)}, {"key", text(k.key)}, {"settings_file", full(k.settings_file)}});
  });
  o.Add("outside_section", [=](const auto& row) {
    if (done)
      for (const OutsideContent& c : done->outside_section) {
        json lines = json::array();
        for (const std::string& line : c.lines) lines.push_back(text(line));
        row({{"user", text(c.user_id)},
             {"settings_file", full(c.settings_file)},
             {"lines", lines},
             {"more", c.more}});
      }
  });
  o.Add("looks_like_utf8_files", [=](const auto& row) {
    if (done)
      for (const std::string& file : done->looks_like_utf8) row(full(file));
  });
  o.Add("set_aside", [=](const auto& row) {
    if (done)
      for (const SetAsideFile& f : done->set_aside)
        row({{"file", full(f.file)}, {"moved_to", f.aside.empty() ? json(nullptr) : json(full(f.aside))}});
  });
  o.Add("changed_files", [=](const auto& row) {
    if (r)
      for (const std::string& path : r->changed_files) row(full(path));
  });
  json marker = json::array(), errors = json::array();
  if (r) {
    for (const std::string& line : r->marker_extra) marker.push_back(text(line));
    if (r->error) errors.push_back(ErrorObject(*r->error, full, c.language));
  }
  j["marker_content"] = marker;
  j["errors"] = errors;
}

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty() || IsFullPath(name)) return name;
  if (IsSeparator(folder.back())) return folder + name;
  return folder + kSeparator + name;
}

void WriteJsonReport(const CommandReport& c, unsigned code_page,
                     const std::function<void(std::string_view)>& write) {
  JsonObject o;
  json& j = o.whole;
  j["mode"] = c.revert ? "revert" : "convert";
  j["outcome"] = c.outcome;
  j["exit_code"] = c.exit_code;
  j["folder"] = c.folder;
  j["settings_file"] = c.settings_file;
  j["backup_file"] = InFolder(c.folder, kBackupFileName);
  j["messages"] = c.messages;
  if (c.revert)
    AddRevert(o, c, code_page);
  else
    AddConversion(o, c, code_page);
  JsonWriter out(write);
  out.Text("{");
  bool first = true;
  for (const auto& [name, value] : j.items()) {
    out.Text(first ? "\n  " : ",\n  ");
    first = false;
    out.Value(name, 1);
    out.Text(": ");
    if (auto list = o.lists.find(name); list != o.lists.end())
      out.List(list->second, 1);
    else
      out.Value(value, 1);
  }
  out.Text("\n}\n");
}

}  // namespace q4t::cli
