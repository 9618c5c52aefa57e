// Where everything the command line says goes, and, in order, the JSON object's "messages".
// The usual rule of a command line: standard output carries what was done or would be done (the
// plan of a dry run, the result of a run), so that `>out` keeps it and nothing else; refusals,
// failures, warnings, the confirmation with its question and progress go to standard error.
// With --json, standard output carries the JSON object alone and every text goes to standard
// error.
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
  // One message (a line break is added): on standard error unless `stream` says it is the result.
  void Tell(const std::string& text, Stream stream = Stream::Err);
  void Tell(CliText id, std::initializer_list<std::string> args = {}, Stream stream = Stream::Err) {
    Tell(Say(language_, id, args), stream);
  }
  // Text shown as it is, line breaks included, on standard output: a dry run's plan, the
  // usage, the version. It is in "messages" too, without its last line break. A question and
  // progress are neither.
  void Print(const std::string& text);
  const std::vector<std::string>& messages() const { return messages_; }
  // The progress line on a terminal's standard error, written over in place. Anything else
  // written clears it first, and so does the end of the run: no count is left on the screen.
  void ShowProgress(const std::string& line);
  // Clears the progress line and `also` columns after it (where the terminal echoed "^C").
  void ClearProgress(std::size_t also = 0);

 private:
  CommandHost& host_;
  Language language_;
  bool json_;
  std::vector<std::string> messages_;
  std::size_t progress_width_ = 0;  // bytes of the progress line shown; no fewer columns
};

}  // namespace q4t::cli
