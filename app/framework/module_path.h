// Where a file beside the program lives: the folder part of the module's path. Standard C++
// only, so that the dialog's decisions built on it are tested on every platform.
#pragma once

#include <string>

namespace fw {

// Where the name begins in `module_path` (a Windows path; / also separates, and a drive's
// colon ends the folder part): 0 when the path is a bare name.
inline std::wstring::size_type ModuleNameStart(const std::wstring& module_path) {
  const std::wstring::size_type separator = module_path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

}  // namespace fw
