// scrivet-gen: all of the tool is in the scrivet_cli library; this only hands it the command
// line and the standard streams.
#include <cstdio>
#include <iostream>

#include "cli/ScrivetGen.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace scrivet;

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  // --stdout writes the document's bytes exactly: no LF to CR LF translation.
  _setmode(_fileno(stdout), _O_BINARY);
  const bool terminal = _isatty(_fileno(stderr)) != 0;
#else
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  return cli::RunScrivetGen(args, std::cout, std::cerr, terminal);
}
