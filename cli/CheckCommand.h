#pragma once
// scrivet-gen --check: reads RTF documents (a folder stands for every *.rtf file below it) and
// checks each as a help source, printing its findings as "FILE:LINE: error: message".

#include <ostream>

#include "cli/Options.h"

namespace scrivet::cli {

// Exit status 1 when a document has errors or cannot be read. With --quiet only errors are
// printed and no summary.
int RunCheck(const Options& options, std::ostream& err);

}  // namespace scrivet::cli
