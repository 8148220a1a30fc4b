// scrivet-gen: all of the tool is in the scrivet_cli library; this only hands it the command
// line and the standard streams.
#include <unistd.h>

#include <iostream>

#include "cli/ScrivetGen.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return cli::RunScrivetGen(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
}
