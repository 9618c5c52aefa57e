/*
 * Prepares the per-user texts in memory, then writes the files one by one with plain system calls
 * and flushes once at the end. FloorFiles::For fills three lists in step, so index i is the same
 * user in each; Floor picks the text by that index and, when copies are asked for, first copies
 * shared.kvt for the user. The first failure ends the run.
 */
#include "bench/floor.h"

#include <fcntl.h>
#include <unistd.h>

#include "bench/generated_installation.h"
#include "bench/timing.h"

namespace q4t::bench {

namespace {

// A copy as plainly as it can be made: read the source whole, create the target, write it.
Status CopyOnce(const std::string& from, const std::string& to) {
  char buffer[kDataFileSize * 2];
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return SystemError("open", from);
  const ssize_t n = ::read(in, buffer, sizeof buffer);
  ::close(in);
  if (n < 0) return SystemError("read", from);
  // O_EXCL makes an existing target an error, so copies from an earlier run must be gone first.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) return SystemError("create", to);
  const bool written = ::write(out, buffer, static_cast<std::size_t>(n)) == n;
  // close stands first in the test so that it runs even after a short write.
  if (::close(out) != 0 || !written) return SystemError("write", to);
  return Status::Ok();
}

}  // namespace

FloorFiles FloorFiles::For(int users) {
  FloorFiles f;
  for (int i = 0; i < users; ++i) {
    f.names.push_back(UserId(i));
    f.plain.push_back(UserSection(i));
    f.with_copy.push_back(UserSectionWithCopy(i));
  }
  return f;
}

Status Floor(const Installation& at, const FloorFiles& files, DataCopies copies) {
  const std::string inst = at.inst().string() + "/", data = at.data().string() + "/";
  const std::string shared = data + "shared.kvt";
  const bool copy = copies == DataCopies::Yes;
  for (std::size_t i = 0; i < files.names.size(); ++i) {
    if (copy)
      if (Status s = CopyOnce(shared, data + files.names[i] + ".kvt"); !s) return s;
    const std::string& bytes = copy ? files.with_copy[i] : files.plain[i];
    if (Status s = WriteWholeFile(inst + files.names[i] + ".ini", bytes); !s) return s;
  }
  SyncDisk(at.inst());
  return Status::Ok();
}

}  // namespace q4t::bench
