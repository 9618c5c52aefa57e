// Opening a file as a double-click in Explorer would: with the program the user's Windows
// associates with its type, through the shell's "open" verb.
#pragma once

#include <windows.h>

#include <string>

#include "platform/result.h"

// Whether `path` names an existing file (not a folder).
bool IsExistingFile(const std::wstring& path);

// Asks the shell to open `path` (ShellExecuteW, verb "open"); `owner` owns any window the shell
// shows. On failure, the Error carries the system's error code and text, with `path` in UTF-8.
q4t::Status ShellOpen(HWND owner, const std::wstring& path);
