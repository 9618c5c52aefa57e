#include "app/help_choice.h"

#include "app/framework/module_path.h"

HelpSource ChooseHelpSource(bool help_file_exists, bool guide_page_exists) {
  // A help file is the installation's own choice, so it comes first.
  if (help_file_exists) return HelpSource::HelpFile;
  if (guide_page_exists) return HelpSource::GuidePage;
  return HelpSource::Missing;
}

std::wstring GuidePagePathFor(const std::wstring& module_path) {
  return module_path.substr(0, fw::ModuleNameStart(module_path)) + kGuidePageName;
}
