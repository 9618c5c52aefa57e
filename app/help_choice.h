// What F1 opens. An installation may ship a help file for the Windows help engine beside the
// program (Q4T.HLP, named like the executable); where it stands, F1 asks the engine for it as
// it always has. The release zip ships the user guide as one HTML page beside the program
// instead, which F1 opens in the user's browser. Standard C++ only, so that the decision is
// tested on every platform.
#pragma once

#include <string>

enum class HelpSource {
  HelpFile,   // the help file beside the program, through the Windows help engine
  GuidePage,  // the guide page beside the program, in the browser
  Missing,    // neither: a message says where the guide page belongs
};

// The name of the guide page the release zip ships beside Q4T.exe.
inline constexpr wchar_t kGuidePageName[] = L"Q4T-guide.html";

HelpSource ChooseHelpSource(bool help_file_exists, bool guide_page_exists);

// The guide page beside the module `module_path` (a Windows path; / also separates).
std::wstring GuidePagePathFor(const std::wstring& module_path);

// The texts of the warnings F1 shows instead: the guide page `page_path` is missing, or the shell
// could not open it, `reason` being the system's own text. UTF-8, in Japanese first, then in
// English: whoever presses F1 is looking for help, in either.
std::string GuidePageMissingText(const std::string& page_path);
std::string GuidePageNotOpenedText(const std::string& page_path, const std::string& reason);
