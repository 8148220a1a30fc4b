#pragma once
// scrivet-gen --check NAME.hpj: the documents that the project file lists in [FILES]
// (relative to its folder) checked as one help file.

#include <ostream>
#include <string>

#include "cli/Options.h"

namespace scrivet::cli {

bool IsProjectFile(const std::string& path);

// Prints the findings of the project's documents as CheckDocuments does; returns its exit
// status. A project file that cannot be read or lists no document is an error (exit 1).
int CheckProjectFile(const std::string& hpj_path, const Options& options, std::ostream& err);

}  // namespace scrivet::cli
