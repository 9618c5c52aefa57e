#include "cli/terminal_front_end.h"

#include <algorithm>

#include "platform/text.h"

namespace q4t::cli {

std::vector<std::string> SortedLikeTheList(std::vector<std::string> users, unsigned code_page) {
  std::vector<std::pair<std::u16string, std::string>> keyed;
  keyed.reserve(users.size());
  for (std::string& u : users) keyed.emplace_back(FoldCaseKey(u, code_page), std::move(u));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  users.clear();
  for (auto& [key, u] : keyed) users.push_back(std::move(u));
  return users;
}

TerminalFrontEnd::TerminalFrontEnd(CommandHost& host, std::vector<std::string> users, unsigned code_page,
                                   bool copy_data, bool assume_yes, bool can_ask, Reporter& reporter,
                                   std::string folder)
    : host_(host),
      users_(SortedLikeTheList(std::move(users), code_page)),
      copy_data_(copy_data),
      assume_yes_(assume_yes),
      can_ask_(can_ask),
      reporter_(reporter),
      folder_(std::move(folder)),
      progress_to_terminal_(host.IsTerminal(Stream::Err)) {}

namespace {

// The result of a run goes to standard output; every other box (a refusal, a failure, the
// confirmation before its question) to standard error.
Stream StreamOf(MessageId id) {
  return id == MessageId::Done || id == MessageId::Reverted ? Stream::Out : Stream::Err;
}

}  // namespace

Answer TerminalFrontEnd::Show(const Message& message) {
  // Without a terminal the question cannot be asked, so neither is it shown.
  if (message.buttons == BoxButtons::OkCancel && !assume_yes_ && !can_ask_) {
    no_terminal = true;
    return Answer::Cancel;
  }
  // The terminal echoed Ctrl+C as "^C" where the cursor stood: cleared with the progress line,
  // so that no line holds a bare "^C".
  if (message.id == MessageId::Stopped && progress_to_terminal_) reporter_.ClearProgress(3);
  reporter_.Tell(message.text, StreamOf(message.id));
  if (message.buttons != BoxButtons::OkCancel) return Answer::Ok;
  if (assume_yes_) return Answer::Ok;
  host_.Write(Stream::Err, Say(reporter_.language(), CliText::Question));
  // Nothing is written before the answer: Ctrl+C at the question ends the process as usual.
  host_.WatchStopRequests(false);
  std::string line;
  const bool answered = host_.ReadTerminalLine(line);
  host_.WatchStopRequests(true);
  if (!answered) {
#ifndef _WIN32
    // End of input (Ctrl+D) leaves the cursor after the question: what follows starts a line.
    // (A Windows console ends input with Ctrl+Z and Enter, whose line end it echoes.)
    host_.Write(Stream::Err, "\n");
#endif
    return Answer::Cancel;
  }
  return (line == "y" || line == "Y" || line == "yes" || line == "はい") ? Answer::Ok : Answer::Cancel;
}

void TerminalFrontEnd::Planned(int to_convert, int not_converted) {
  if (!assume_yes_ && !can_ask_) return;  // no question follows
  reporter_.Tell(CliText::ConfirmFolder,
                 {folder_, std::to_string(to_convert), std::to_string(not_converted)});
}

void TerminalFrontEnd::Progress(ProgressPhase phase, int done, int total) {
  if (!progress_to_terminal_) return;
  if (phase == ProgressPhase::Switching) {
    // Only a run large enough to have shown its count takes a moment to switch.
    if (counted_) reporter_.ShowProgress(Say(reporter_.language(), CliText::Switching));
    return;
  }
  if (total < 200) return;
  if (done == 0 || (done % 100 != 0 && done != total)) return;  // every hundred, and the last
  counted_ = true;
  const CliText label = phase == ProgressPhase::Reading ? CliText::ReadingUsers : CliText::Converting;
  reporter_.ShowProgress(Say(reporter_.language(), label) + " " + std::to_string(done) + " / " +
                         std::to_string(total));
}

}  // namespace q4t::cli
