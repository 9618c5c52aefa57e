// The real file system with a hand on it: a test can fail chosen writes, change a file behind
// the run's back, or stop the run at its N-th change to the disk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace q4t::testing {

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(std::unique_ptr<FileSystem> real) : real_(std::move(real)) {}

  // Called before every operation that changes the disk, with its number (1, 2, ...) and the
  // path; returning false makes that operation fail (and, after a stop, every later one).
  std::function<bool(int, const std::string&)> before_change;
  int changes = 0;

  bool CanOpenForReading(const std::string& p) override { return real_->CanOpenForReading(p); }
  Result<std::string> ReadFile(const std::string& p) override { return real_->ReadFile(p); }
  Result<bool> Exists(const std::string& p) override { return real_->Exists(p); }
  Result<bool> IsFolder(const std::string& p) override { return real_->IsFolder(p); }
  Result<bool> ContentEquals(const std::string& p, std::string_view b) override {
    return real_->ContentEquals(p, b);
  }

  Result<std::vector<std::string>> ListFiles(const std::string& f,
                                             std::vector<std::string>* folders = nullptr) override {
    return real_->ListFiles(f, folders);
  }
  Result<bool> SameFile(const std::string& a, const std::string& b) override { return real_->SameFile(a, b); }

  Status WriteFileReplace(const std::string& p, std::string_view b) override {
    return Allowed(p) ? real_->WriteFileReplace(p, b) : Refused(p);
  }
  Status WriteFileNoReplace(const std::string& p, std::string_view b) override {
    return Allowed(p) ? real_->WriteFileNoReplace(p, b) : Refused(p);
  }
  Status CopyNoReplace(const std::string& f, const std::string& t) override {
    return Allowed(t) ? real_->CopyNoReplace(f, t) : Refused(t);
  }
  Status LinkNoReplace(const std::string& e, const std::string& l) override {
    return Allowed(l) ? real_->LinkNoReplace(e, l) : Refused(l);
  }
  Status RenameReplace(const std::string& f, const std::string& t) override {
    return Allowed(t) ? real_->RenameReplace(f, t) : Refused(t);
  }
  Status RenameNoReplace(const std::string& f, const std::string& t) override {
    return Allowed(t) ? real_->RenameNoReplace(f, t) : Refused(t);
  }
  Status Barrier(const std::string& d) override { return Allowed(d) ? real_->Barrier(d) : Refused(d); }

 private:
  bool Allowed(const std::string& path) { return !before_change || before_change(++changes, path); }
  static Status Refused(const std::string& path) {
    return Error{.kind = Error::Kind::Io,
                 .operation = "write",
                 .path = path,
                 .code = 5,
                 .detail = "refused by the test"};
  }
  std::unique_ptr<FileSystem> real_;
};

}  // namespace q4t::testing
