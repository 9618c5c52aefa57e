// The language of everything the command line says: its own texts, and the core's boxes,
// plans and reasons, which it asks for in this language (the dialog asks for Japanese).
#pragma once

#include <string>

#include "conversion/language.h"

namespace q4t::cli {

using Language = q4t::Language;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as for every
// program on POSIX ("ja..." is Japanese, anything else, "C" among them, English); where none
// is set, the user's interface language as the system keeps it (Windows).
Language ChooseLanguage();
// The same rule on given values, for tests: `system_ui` is SystemUiLanguage()'s answer.
Language LanguageOf(const char* lc_all, const char* lc_messages, const char* lang,
                    const std::string& system_ui);

}  // namespace q4t::cli
