// The whole of q4t-convert, options to report, over a folder held in memory: every choice of
// --copy-data, --dry-run, --yes, --json, --revert and --codepage, with standard input a
// terminal (answering yes or no, or ending) or not. Whatever the folder holds, the run ends
// with one of the documented exit codes, never a crash; with --json standard output is exactly
// one JSON object whose exit_code is the exit code and whose outcome is named; a run that
// needs a confirmation nobody can give is a usage error that changes nothing; a dry run, a
// cancelled run and a refusal change nothing; and a conversion that succeeds has written a
// settings file for at least one user.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_host.h"
#include "cli/command_outcomes.h"
#include "cli/options.h"
#include "fuzz/check.h"
#include "fuzz/input.h"
#include "tests/support/memory_file_system.h"

namespace q4t::fuzz {
namespace {

constexpr char kSettings[] = "KumoTaba.ini";
constexpr char kBackup[] = "KumoTaba.ini.old";

class MemoryHost : public cli::CommandHost {
 public:
  std::map<std::string, std::string> start;  // the folder before the run
  bool stdin_terminal = false, stderr_terminal = false;
  std::vector<std::string> answers;  // the lines typed, one per question
  std::string out, err;
  std::unique_ptr<MemoryFileSystem> fs;  // the folder, once the run opened it

  bool IsTerminal(Stream s) override { return s == Stream::Err && stderr_terminal; }
  bool StdinIsTerminal() override { return stdin_terminal; }
  void Write(Stream s, std::string_view utf8) override { (s == Stream::Out ? out : err) += utf8; }
  bool ReadTerminalLine(std::string& line) override {
    if (answers.empty()) return false;
    line = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  Status EnterFolder(const std::string& folder) override {
    if (folder == "missing")
      return Error{.kind = Error::Kind::NotFound, .operation = "open", .path = folder, .detail = "not found"};
    return Status::Ok();
  }
  FileSystem& OpenFileSystem(const FileSystemOptions& options) override {
    auto page = CodePage::Get(options.code_page);
    fs = std::make_unique<MemoryFileSystem>(page ? *page : CodePage::Japanese());
    for (const auto& [name, bytes] : start) fs->Put(name, bytes);
    return *fs;
  }

  std::string FolderForDisplay() override { return "/folder"; }
  Status CanCreateFiles() override { return Status::Ok(); }
  Result<std::string> FullFolderPath(const std::string& folder) override {
    return Error{.kind = Error::Kind::NotFound, .operation = "open", .path = folder};  // no --map here
  }
  Result<std::uint64_t> FileSize(const std::string& name) override {
    const std::string* bytes = fs ? fs->Get(name) : nullptr;
    if (!bytes) return Error{.kind = Error::Kind::NotFound, .operation = "open", .path = name};
    return bytes->size();
  }

  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> now;
    if (!fs) return start;
    for (const auto& [key, file] : fs->files) now[file.name] = file.bytes;
    return now;
  }
};

int Run(MemoryHost& host, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return cli::RunCommandLine(static_cast<int>(args.size()), argv.data(), host);
}

}  // namespace
}  // namespace q4t::fuzz

// Input: a byte of options, a byte of terminal and answer, then the settings file, the backup
// (absent when empty) and a data file "s.kvt" (absent when empty), separated by "\n====\n".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q4t;
  using namespace q4t::fuzz;
  Input in(data, size);
  const unsigned options = in.Byte(), terminal = in.Byte();
  MemoryHost host;
  host.start[kSettings] = in.Part("\n====\n");
  if (std::string old = in.Part("\n====\n"); !old.empty()) host.start[kBackup] = old;
  if (std::string kvt = in.Part("\n====\n"); !kvt.empty()) host.start["s.kvt"] = kvt;
  host.stdin_terminal = terminal & 1;
  host.stderr_terminal = terminal & 2;
  if (terminal & 4) host.answers = {(terminal & 8) ? "y" : "n"};

  std::vector<std::string> args = {"q4t-convert"};
  const bool copy_data = options & 1, dry_run = options & 2, yes = options & 4, json = options & 8,
             revert = options & 16;
  if (copy_data) args.push_back("--copy-data");
  if (dry_run) args.push_back("--dry-run");
  if (yes) args.push_back("--yes");
  if (json) args.push_back("--json");
  if (revert) args.push_back("--revert");
  static const char* const kCodePages[] = {nullptr, "932", "65001", "1252"};
  if (const char* code_page = kCodePages[(options >> 5) & 3])
    args.insert(args.end(), {"--codepage", code_page});
  if (options & 128) args.push_back("missing");  // a folder that cannot be entered

  const auto before = host.start;
  const int code = Run(host, args);
  const auto after = host.Folder();
  std::string shown = "options " + std::to_string(options) + " terminal " + std::to_string(terminal) +
                      "\nstdout: " + Escape(host.out) + "\nstderr: " + Escape(host.err);

  FUZZ_CHECK(code >= cli::kSucceeded && code <= cli::kCopiesNotMade, shown);
  if (json) {
    nlohmann::json j = nlohmann::json::parse(host.out, nullptr, /*allow_exceptions=*/false);
    FUZZ_CHECK(j.is_object(), shown);
    FUZZ_CHECK(j.value("exit_code", -1) == code, shown);
    FUZZ_CHECK(!j.value("outcome", std::string()).empty(), shown);
  }
  // Nobody to confirm: no success, and a usage error changes nothing and says which it is.
  const bool asks = !dry_run && !yes && !host.stdin_terminal;
  if (asks) FUZZ_CHECK(code != cli::kSucceeded, shown);
  if (code == cli::kUsage) {
    FUZZ_CHECK(after == before, shown);
    if (json) {
      const std::string outcome = nlohmann::json::parse(host.out, nullptr, false).value("outcome", "");
      FUZZ_CHECK(
          outcome == "usage_error" || outcome == "folder_not_found" || (asks && outcome == "no_terminal"),
          shown);
    }
  }
  if (dry_run || code == cli::kCancelled || code == cli::kNothingToDo) FUZZ_CHECK(after == before, shown);
  // A conversion that reports success leaves someone a settings file of their own.
  if (!revert && !dry_run && code == cli::kSucceeded) {
    int user_files = 0;
    for (const auto& [name, bytes] : after)
      if (!before.count(name) && name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0)
        ++user_files;
    FUZZ_CHECK(user_files > 0, shown);
  }
  return 0;
}
