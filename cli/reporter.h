// Where everything the command line says goes: the terminal (standard error when standard
// output carries the JSON object) and, in order, the JSON object's "messages".
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "cli/command_host.h"
#include "cli/command_texts.h"
#include "cli/language.h"

namespace q4t::cli {

class Reporter {
 public:
  Reporter(CommandHost& host, Language language, bool json) : host_(host), language_(language), json_(json) {}

  Language language() const { return language_; }
  bool json() const { return json_; }
  // One message (a line break is added); `error` sends it to standard error even without --json.
  void Tell(const std::string& text, bool error = false);
  void Tell(CliText id, std::initializer_list<std::string> args = {}, bool error = false) {
    Tell(Say(language_, id, args), error);
  }
  // Text shown as it is, line breaks included: a dry run's plan, the usage, the version. It
  // is in "messages" too, without its last line break. A question and progress are neither.
  void Print(const std::string& text);
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  CommandHost& host_;
  Language language_;
  bool json_;
  std::vector<std::string> messages_;
};

}  // namespace q4t::cli
