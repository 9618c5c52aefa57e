// Stands in for the user's browser: registered as the program that opens .html files, it
// appends the file it was asked to open to a record:  open_recorder.exe RECORD FILE
// One UTF-8 line per call, so that a test sees every opening and the exact path.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring& opened = argv[2];
  std::string line(static_cast<std::size_t>(
                       ::WideCharToMultiByte(CP_UTF8, 0, opened.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                   '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, opened.c_str(), -1, line.data(), static_cast<int>(line.size()), nullptr,
                        nullptr);
  line.back() = '\n';
  HANDLE record = ::CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (record == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(record, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  ::CloseHandle(record);
  return ok && written == line.size() ? 0 : 1;
}
