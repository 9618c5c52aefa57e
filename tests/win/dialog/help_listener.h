// Stands in for the Windows help engine: a window of the engine's class, which WinHelp finds
// and sends its request to as WM_COPYDATA. Each request is recorded as it arrived.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace dialog_test {

struct HelpRequest {
  unsigned command = 0;    // HELP_CONTEXT, ...
  unsigned long data = 0;  // the help context for HELP_CONTEXT
  std::string file;        // the help file, as WinHelp passed it
};

class HelpListener {
 public:
  HelpListener();
  ~HelpListener();
  HelpListener(const HelpListener&) = delete;
  HelpListener& operator=(const HelpListener&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::vector<HelpRequest>& requests() const { return requests_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  HWND window_ = nullptr;
  std::vector<HelpRequest> requests_;
};

}  // namespace dialog_test
