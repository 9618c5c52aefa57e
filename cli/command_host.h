// What q4t-convert takes from the machine it runs on: the terminal, standard input and output,
// the folder to work in and its file system. The program runs on the process's own
// (SystemHost); the fuzz target runs the same command line over a folder held in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/stop_request.h"

namespace q4t::cli {

class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual bool IsTerminal(Stream stream) = 0;
  virtual bool StdinIsTerminal() = 0;
  // UTF-8 text, shown as the terminal shows it.
  virtual void Write(Stream stream, std::string_view utf8) = 0;
  // One line of standard input without its line end; false at the end of input.
  virtual bool ReadTerminalLine(std::string& line) = 0;
  // Makes `folder` the one relative paths resolve against; the error's detail (UTF-8) says why
  // it cannot.
  virtual Status EnterFolder(const std::string& folder) = 0;
  // The file system of that folder, kept by the host for as long as the host lives.
  virtual FileSystem& OpenFileSystem(const FileSystemOptions& options) = 0;
  // The folder entered, as a full path in UTF-8, for messages and the JSON object.
  virtual std::string FolderForDisplay() = 0;
  // Whether a new file can be made in the folder entered, trying it without leaving a trace.
  virtual Status CanCreateFiles() = 0;
  // The full path of a folder named on the command line (--map), taken from where the command
  // was given; an error when it names no folder.
  virtual Result<std::string> FullFolderPath(const std::string& folder) = 0;
  // The size of a file of the folder entered, asked before it is read.
  virtual Result<std::uint64_t> FileSize(const std::string& name) = 0;
  // Whether Ctrl+C (and its kin) is noted for StopRequested instead of ending the process.
  virtual void WatchStopRequests(bool /*watch*/) {}
  virtual bool StopRequested() { return false; }
};

// The process's own terminal, current directory and file system.
class SystemHost : public CommandHost {
 public:
  bool IsTerminal(Stream stream) override { return q4t::IsTerminal(stream); }
  bool StdinIsTerminal() override { return q4t::StdinIsTerminal(); }
  void Write(Stream stream, std::string_view utf8) override { WriteText(stream, utf8); }
  bool ReadTerminalLine(std::string& line) override { return q4t::ReadTerminalLine(line); }
  Status EnterFolder(const std::string& folder) override { return ChangeDirectory(folder); }
  FileSystem& OpenFileSystem(const FileSystemOptions& options) override {
    fs_ = OpenSystemFileSystem(options);
    return *fs_;
  }
  std::string FolderForDisplay() override { return CurrentDirectoryForDisplay(); }
  Status CanCreateFiles() override { return CanCreateFilesHere(); }
  Result<std::string> FullFolderPath(const std::string& folder) override {
    return q4t::FullFolderPath(folder);
  }
  Result<std::uint64_t> FileSize(const std::string& name) override { return FileSizeOf(name); }
  void WatchStopRequests(bool watch) override { q4t::WatchStopRequests(watch); }
  bool StopRequested() override { return q4t::StopRequested(); }

 private:
  std::unique_ptr<FileSystem> fs_;
};

// The whole command line: parses `argv`, converts or reverts in the host's folder, and returns
// the exit code.
int RunCommandLine(int argc, char** argv, CommandHost& host);

}  // namespace q4t::cli
