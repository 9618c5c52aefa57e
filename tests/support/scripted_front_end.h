// A front end for tests: a fixed list, a fixed check box, prepared answers, and a record of
// every box shown.
#pragma once

#include <string>
#include <vector>

#include "conversion/ports.h"

namespace q4t::testing {

class ScriptedFrontEnd : public FrontEnd {
 public:
  explicit ScriptedFrontEnd(std::vector<std::string> users, bool copy_data = false,
                            Answer confirm = Answer::Ok)
      : users(std::move(users)), copy_data(copy_data), confirm(confirm) {}

  int UserCount() override { return static_cast<int>(users.size()); }
  std::string UserAt(int i) override { return users.at(static_cast<std::size_t>(i)); }
  bool CopyDataChecked() override { return copy_data; }
  Answer Show(const Message& m) override {
    shown.push_back(m);
    return m.buttons == BoxButtons::OkCancel ? confirm : Answer::Ok;
  }

  void Progress(ProgressPhase phase, int done, int /*total*/) override {
    if (phases.empty() || phases.back().phase != phase) phases.push_back({phase, shown.size()});
    if (phase != ProgressPhase::Switching) users_done = done;
  }
  // Ctrl+C pressed once `stop_after` users are done (never when negative).
  bool StopRequested() override { return stop_after >= 0 && users_done >= stop_after; }

  std::vector<MessageId> Ids() const {
    std::vector<MessageId> ids;
    for (const Message& m : shown) ids.push_back(m.id);
    return ids;
  }
  const Message& Last() const { return shown.back(); }

  std::vector<std::string> users;
  bool copy_data;
  Answer confirm;
  std::vector<Message> shown;
  int stop_after = -1;
  int users_done = 0;
  // Each phase of the progress as it began, with the number of boxes shown before it.
  struct PhaseBegun {
    ProgressPhase phase;
    std::size_t boxes_before;
    bool operator==(const PhaseBegun&) const = default;
  };
  std::vector<PhaseBegun> phases;
};

}  // namespace q4t::testing
