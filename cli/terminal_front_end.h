// The command line's side of the conversion: the list in the dialog's order, the --copy-data
// choice, boxes as text on the terminal, the confirmation as a question.
#pragma once

#include <string>
#include <vector>

#include "cli/command_host.h"
#include "cli/reporter.h"
#include "conversion/ports.h"

namespace q4t::cli {

class TerminalFrontEnd : public FrontEnd {
 public:
  // `users` in file order; they are listed sorted ignoring letter case, as the dialog lists them.
  // `folder` is named in the line before the question. Without `assume_yes` a confirmation is
  // asked on the terminal; with no terminal to ask on (`can_ask` false) it is answered Cancel,
  // and `no_terminal` says so.
  TerminalFrontEnd(CommandHost& host, std::vector<std::string> users, unsigned code_page, bool copy_data,
                   bool assume_yes, bool can_ask, Reporter& reporter, std::string folder);

  int UserCount() override { return static_cast<int>(users_.size()); }
  std::string UserAt(int index) override { return users_[static_cast<std::size_t>(index)]; }
  bool CopyDataChecked() override { return copy_data_; }
  Language TextLanguage() override { return reporter_.language(); }
  Answer Show(const Message& message) override;
  void Planned(int to_convert, int not_converted) override;
  void Progress(ProgressPhase phase, int done, int total) override;
  bool StopRequested() override { return host_.StopRequested(); }

  bool no_terminal = false;  // a confirmation was due and nobody could answer it

 private:
  CommandHost& host_;
  std::vector<std::string> users_;
  bool copy_data_;
  bool assume_yes_;
  bool can_ask_;
  Reporter& reporter_;
  std::string folder_;
  bool progress_to_terminal_;
  bool counted_ = false;  // a progress count was shown
};

// The users in the order the dialog's sorted list holds them.
std::vector<std::string> SortedLikeTheList(std::vector<std::string> users, unsigned code_page);

}  // namespace q4t::cli
