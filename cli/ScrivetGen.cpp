#include "cli/ScrivetGen.h"

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <thread>

#include "cli/CheckCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/Options.h"
#include "cli/UnitGenerator.h"

#ifndef SCRIVET_VERSION
// Used only when the build defines no version.
#define SCRIVET_VERSION "0.0.0"
#endif

namespace scrivet::cli {

int RunScrivetGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool err_is_terminal) {
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& e) {
    err << "scrivet-gen: " << e.Message() << "\nTry \"scrivet-gen --help\" for more.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << UsageText();
    return kExitOk;
  }
  if (options.version) {
    out << "scrivet-gen " << SCRIVET_VERSION << "\n";
    return kExitOk;
  }
  // What no unit or file could take as its own failure (memory exhausted on the thread that
  // commits, say) ends the run as failed, said once, instead of ending the process.
  try {
    if (options.check) return RunCheck(options, err);
    return RunGenerate(options, out, err, err_is_terminal);
  } catch (...) {
    err << "scrivet-gen: error: " << UnexpectedFailure(std::current_exception()) << "\n";
    return kExitFailed;
  }
}

}  // namespace scrivet::cli
