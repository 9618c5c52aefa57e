// What q4t-convert takes from the machine it runs on: the terminal, standard input and output,
// the folder to work in and its file system. The program runs on the process's own
// (SystemHost); the fuzz target runs the same command line over a folder held in memory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"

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
  // Makes `folder` the one relative paths resolve against; false with `why` (UTF-8) when it
  // cannot.
  virtual bool EnterFolder(const std::string& folder, std::string& why) = 0;
  // The file system of that folder, kept by the host for as long as the host lives.
  virtual FileSystem& OpenFileSystem(const FileSystemOptions& options) = 0;
  // The folder entered, as a full path in UTF-8, for messages and the JSON object.
  virtual std::string FolderForDisplay() = 0;
  // Whether a new file can be made in the folder entered, trying it without leaving a trace.
  virtual Status CanCreateFiles() = 0;
};

// The process's own terminal, current directory and file system.
class SystemHost : public CommandHost {
 public:
  bool IsTerminal(Stream stream) override { return q4t::IsTerminal(stream); }
  bool StdinIsTerminal() override { return q4t::StdinIsTerminal(); }
  void Write(Stream stream, std::string_view utf8) override { WriteText(stream, utf8); }
  bool ReadTerminalLine(std::string& line) override { return q4t::ReadTerminalLine(line); }
  bool EnterFolder(const std::string& folder, std::string& why) override {
    return ChangeDirectory(folder, why);
  }
  FileSystem& OpenFileSystem(const FileSystemOptions& options) override {
    fs_ = OpenSystemFileSystem(options);
    return *fs_;
  }
  std::string FolderForDisplay() override { return CurrentDirectoryForDisplay(); }
  Status CanCreateFiles() override { return CanCreateFilesHere(); }

 private:
  std::unique_ptr<FileSystem> fs_;
};

// The whole command line: parses `argv`, converts or reverts in the host's folder, and returns
// the exit code.
int RunCommandLine(int argc, char** argv, CommandHost& host);

}  // namespace q4t::cli
