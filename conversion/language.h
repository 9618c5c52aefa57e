// The language a front end shows the core's texts in. The core knows no locale: the front end
// decides (the dialog always Japanese, the command line by the user's setting) and says so
// through FrontEnd::TextLanguage or the call.
#pragma once

namespace q4t {

enum class Language { Japanese, English };

}  // namespace q4t
