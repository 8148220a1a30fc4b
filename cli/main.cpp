// scrivet-gen: all of the tool is in the scrivet_cli library; this only hands it the command
// line and the standard streams.
#include <unistd.h>

#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/ScrivetGen.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The document goes to standard output byte for byte: no LF becomes CR LF.
  ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return cli::RunScrivetGen(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
}
