// What every step of a conversion works on: the files, the settings file's code page, the
// settings path and the settings file as parsed once by the probe. One value, passed as a whole.
#pragma once

#include <string>

#include "platform/code_page.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace q4t {

struct ConversionContext {
  FileSystem& fs;
  const CodePage& code_page;
  const std::string& settings_path;  // in the settings file's code page
  const Profile& settings;           // every value is read from here, never from the disk again
};

}  // namespace q4t
