/*
 * Picks Japanese or English, keeping the environment lookup apart from the rule that decides.
 */
#include "cli/language.h"

#include <cstdlib>
#include <string_view>

#include "platform/backend.h"

namespace q4t::cli {

Language LanguageOf(const char* lc_all, const char* lc_messages, const char* lang,
                    const std::string& system_ui) {
  // LC_ALL=C with LANG=ja_JP.UTF-8 gives English: the search ends at C.
  for (const char* value : {lc_all, lc_messages, lang})
    if (value && *value)
      return std::string_view(value).starts_with("ja") ? Language::Japanese : Language::English;
  // Compared whole, unlike the prefix test above: "ja-JP" here would give English.
  return system_ui == "ja" ? Language::Japanese : Language::English;
}

Language ChooseLanguage() {
  return LanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                    SystemUiLanguage());
}

}  // namespace q4t::cli
