#include "app/help_choice.h"

HelpSource ChooseHelpSource(bool help_file_exists, bool guide_page_exists) {
  // A help file is the installation's own choice, so it comes first.
  if (help_file_exists) return HelpSource::HelpFile;
  if (guide_page_exists) return HelpSource::GuidePage;
  return HelpSource::Missing;
}

std::wstring GuidePagePathFor(const std::wstring& module_path) {
  const std::size_t name = module_path.find_last_of(L"\\/:");
  const std::wstring folder = name == std::wstring::npos ? std::wstring() : module_path.substr(0, name + 1);
  return folder + kGuidePageName;
}
