// Which user IDs can safely become file names. A user ID is the stem of two files; one that
// names a device, leaves the folder or collides with another user's file is not converted.
#pragma once

#include <optional>
#include <string_view>

#include "conversion/outcomes.h"
#include "platform/code_page.h"

namespace q4t {

// Why `id` can never be a file name stem, or nullopt when it can. Duplicates are the caller's
// affair, since they depend on the IDs before it.
std::optional<SkipReason> UnsafeIdReason(std::string_view id, const CodePage& code_page);

}  // namespace q4t
