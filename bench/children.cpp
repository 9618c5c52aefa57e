/*
 * Starts other programs with fork and execv and collects them with waitpid. RunChild blocks until
 * its program ends and turns the wait status into a result, while IdleChild::Start returns at once
 * and holds the write end of a pipe as the program's input until Stop. Both go through Redirect
 * and Exec, which run only in the child.
 */
#include "bench/children.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

#include "bench/timing.h"

namespace q4t::bench {

namespace {

// In the child after fork: `fd` as descriptor `target`, or /dev/null when `fd` is -1.
void Redirect(int fd, int target) {
  if (fd < 0) fd = ::open("/dev/null", O_WRONLY);
  ::dup2(fd, target);
  // When open already returned the target itself, closing fd would close the stream just set up.
  if (fd != target) ::close(fd);
}

[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  // _exit leaves the stdio buffers copied from the parent unflushed; RunChild reads 127 as a
  // program that could not be started.
  _exit(127);
}

}  // namespace

Result<int> RunChild(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  int out = -1;
  if (!output.empty()) {
    out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return SystemError("create", output.string());
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    Redirect(out, 1);
    Redirect(-1, 2);
    Exec(argv);
  }
  if (out >= 0) ::close(out);
  if (pid < 0) return SystemError("fork", argv[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return SystemError("wait", argv[0]);
  if (!WIFEXITED(status))
    return Error{.kind = Error::Kind::Io, .operation = "run", .path = argv[0], .detail = "ended by a signal"};
  if (WEXITSTATUS(status) == 127)
    return Error{
        .kind = Error::Kind::NotFound, .operation = "run", .path = argv[0], .detail = "could not be started"};
  return WEXITSTATUS(status);
}

Status IdleChild::Start(const std::vector<std::string>& argv) {
  int pipe[2];
  // Close-on-exec, or a program started later (Wine's server) inherits the write end and the
  // idle program never sees its input end.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return SystemError("pipe", argv[0]);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipe[0], 0);
    Redirect(-1, 1);
    Redirect(-1, 2);
    Exec(argv);
  }
  ::close(pipe[0]);
  if (pid_ < 0) {
    ::close(pipe[1]);
    return SystemError("fork", argv[0]);
  }
  input_ = pipe[1];
  return Status::Ok();
}

void IdleChild::Stop() {
  // The input has to close before the wait: the program runs until its input ends, so waitpid
  // would otherwise block forever.
  if (input_ >= 0) ::close(input_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  // With both at -1 a second Stop, such as the destructor's, does nothing.
  input_ = pid_ = -1;
}

Result<std::filesystem::path> OwnFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec)
    return Error{.kind = Error::Kind::Io,
                 .operation = "read link",
                 .path = "/proc/self/exe",
                 .code = ec.value(),
                 .detail = ec.message()};
  return self.parent_path();
}

}  // namespace q4t::bench
