#include "platform/system_file_system.h"

namespace q4t {

Status SystemFileSystem::LinkNoReplace(const std::string& existing, const std::string& link) {
  auto linked = HardLinkNoReplace(existing, link);
  if (!linked) return linked.error();
  if (*linked) return Status::Ok();
  return CopyNoReplace(existing, link);
}

Error SystemFileSystem::RenameError(Error error, const std::string& to) {
  error.detail += " (to \"" + to + "\")";
  return error;
}

}  // namespace q4t
