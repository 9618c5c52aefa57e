// The language of the command line's own texts. The texts of the conversion's boxes are the
// dialog's and stay Japanese; usage, advice, questions and progress follow the user.
#pragma once

#include <string>

namespace q4t::cli {

enum class Language { Japanese, English };

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as for every
// program on POSIX ("ja..." is Japanese, anything else, "C" among them, English); where none
// is set, the user's interface language as the system keeps it (Windows).
Language ChooseLanguage();
// The same rule on given values, for tests: `system_ui` is SystemUiLanguage()'s answer.
Language LanguageOf(const char* lc_all, const char* lc_messages, const char* lang,
                    const std::string& system_ui);

}  // namespace q4t::cli
