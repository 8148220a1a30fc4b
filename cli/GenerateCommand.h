#pragma once
// The main job of scrivet-gen: every unit of the command line generated, checked for output
// collisions in input order, and written whole or not at all.

#include <ostream>

#include "cli/Options.h"

namespace scrivet::cli {

int RunGenerate(const Options& options, std::ostream& out, std::ostream& err, bool err_is_terminal);

}  // namespace scrivet::cli
