// q4t-convert: the conversion of the dialog, from the command line.
#include "cli/command_host.h"

int main(int argc, char** argv) {
  q4t::InitConsole();
  q4t::cli::SystemHost host;
  return q4t::cli::RunCommandLine(argc, argv, host);
}
