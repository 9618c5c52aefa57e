// The one shape of both runs, the conversion's and the revert's: checks before anything is
// touched, the plan (all a dry run makes), the confirmation, the switch, and the finish, which
// shows the box of the outcome and hands the report back. Each step either goes on (nullopt)
// or ends the run with the outcome it names.
#pragma once

#include <optional>

namespace q4t {

struct RunOptions {
  bool dry_run = false;  // make the plan and report it, touch nothing, ask nothing
};

// `steps` has Check, Plan and Confirm, each answering std::optional<Outcome>; Switch, answering
// the outcome the run ends with; and Finish(outcome, show_box), which ends the run with the
// report, having shown the outcome's box when asked to.
template <class Steps>
auto RunSteps(Steps& steps, const RunOptions& options) {
  using Outcome = typename Steps::Outcome;
  auto finish = [&steps](Outcome outcome) {
    // Every outcome has its box but a dry run's, whose plan is the report, and a cancellation's,
    // which was the answer to a box.
    return steps.Finish(outcome, outcome != Outcome::DryRun && outcome != Outcome::Cancelled);
  };
  if (std::optional<Outcome> end = steps.Check()) return finish(*end);
  if (std::optional<Outcome> end = steps.Plan()) return finish(*end);
  if (options.dry_run) return finish(Outcome::DryRun);
  if (std::optional<Outcome> end = steps.Confirm()) return finish(*end);
  return finish(steps.Switch());
}

}  // namespace q4t
