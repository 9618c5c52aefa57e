// A KumoTaba installation for one test: a fresh folder holding a copy of Q4T.exe, the settings
// file the test writes, and a separate current folder for the program ("work").
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app_session.h"
#include "test_folder.h"

namespace dialog_test {

// The Q4T.exe under test, as the build gave it.
std::wstring ProgramUnderTest();

// Lines of a settings file (UTF-8 in the test's source) as KumoTaba writes them: code page 932,
// CRLF after every line.
std::string Ini(const std::vector<std::string>& lines);

class Installation {
 public:
  explicit Installation(const std::wstring& name);
  ~Installation();

  TempFolder folder;
  std::string start_error;  // why the last Start() returned null

  std::wstring exe() const { return program_dir_ + L"\\Q4T.exe"; }
  std::wstring settings_path() const { return program_dir_ + L"\\KumoTaba.ini"; }

  // Writes the settings file beside the program.
  void Settings(const std::string& bytes) const;
  // Writes a file into the program's current folder.
  void WriteInWorkFolder(const std::wstring& name, const std::string& bytes) const;
  // Moves the program into `dir` (inside the folder); the settings file is then expected there.
  void MoveProgramTo(const std::wstring& dir);
  // Opens the settings file for reading with `share` as another program would, until released.
  void HoldSettings(DWORD share);
  void ReleaseSettings();

  std::unique_ptr<AppSession> Start();

 private:
  std::wstring program_dir_;
  HANDLE held_ = INVALID_HANDLE_VALUE;
};

}  // namespace dialog_test
