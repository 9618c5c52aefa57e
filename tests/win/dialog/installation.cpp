/*
 * Lays out a folder with a copy of the program and a work folder, then starts the program there.
 * Settings and work files are written as raw bytes, with Ini building Shift-JIS text for them. A
 * test can also hold the settings file open to restrict how others may open it.
 */
#include "installation.h"

namespace dialog_test {

std::wstring ProgramUnderTest() { return Wide(Q4T_EXE); }

std::string Ini(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last included, ends in CRLF: {"a", "b"} becomes a, CRLF, b, CRLF.
  for (const std::string& line : lines) text += line + "\r\n";
  return Sjis(Wide(text));
}

Installation::Installation(const std::wstring& name) : folder(name), program_dir_(folder.path()) {
  CopyInto(ProgramUnderTest(), exe());
  MakeFolder(folder / L"work");
}

// This body runs before the members are destroyed, so the handle is closed while `folder` still
// exists.
Installation::~Installation() { ReleaseSettings(); }

void Installation::Settings(const std::string& bytes) const { WriteBytes(settings_path(), bytes); }

void Installation::WriteInWorkFolder(const std::wstring& name, const std::string& bytes) const {
  WriteBytes(folder / (L"work\\" + name), bytes);
}

void Installation::MoveProgramTo(const std::wstring& dir) {
  // Taken first, because exe() follows program_dir_, which changes next.
  const std::wstring old_exe = exe();
  program_dir_ = dir;
  ::MoveFileW(old_exe.c_str(), exe().c_str());
}

void Installation::HoldSettings(DWORD share) {
  ReleaseSettings();
  // The file must already exist. A share of 0 denies others read, write and delete access until
  // release.
  held_ = ::CreateFileW(settings_path().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
}

void Installation::ReleaseSettings() {
  if (held_ != INVALID_HANDLE_VALUE) ::CloseHandle(held_);
  // Resetting the handle makes a repeated release do nothing.
  held_ = INVALID_HANDLE_VALUE;
}

std::unique_ptr<AppSession> Installation::Start() {
  start_error.clear();
  return AppSession::Start(exe(), folder / L"work", &start_error);
}

}  // namespace dialog_test
