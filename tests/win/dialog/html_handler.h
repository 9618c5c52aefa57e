// The program the shell opens .html files with, chosen by a test in its own Wine prefix: the
// file type's "open" command in HKEY_CLASSES_ROOT, as an installed browser registers it. What
// was registered before is put back on destruction.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace dialog_test {

class HtmlHandler {
 public:
  // The recorder (open_recorder.exe) opens .html files and notes each in `record`.
  static HtmlHandler Recorder(const std::wstring& record);
  // .html files are of a type with no "open" command: the shell finds no program for them.
  static HtmlHandler None();
  ~HtmlHandler();
  HtmlHandler(HtmlHandler&& other) noexcept;
  HtmlHandler(const HtmlHandler&) = delete;
  HtmlHandler& operator=(const HtmlHandler&) = delete;

  // Whether the registry took every value.
  bool ok() const { return ok_; }

 private:
  explicit HtmlHandler(const std::wstring& command);
  bool ok_ = false;
  bool restore_ = false;
  bool former_key_ = false;                  // whether .html had a key before
  std::optional<std::wstring> former_type_;  // and a file type in it
};

}  // namespace dialog_test
