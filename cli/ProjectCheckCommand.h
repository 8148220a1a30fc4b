#pragma once
// scrivet-gen --check NAME.hpj: the documents that the project file lists in [FILES]
// (relative to its folder) checked as one help file.

#include <cstddef>
#include <ostream>
#include <string>

namespace scrivet::cli {

struct CheckTotals {
  size_t documents = 0;
  size_t with_errors = 0;
  size_t errors = 0;
  size_t warnings = 0;
};

bool IsProjectFile(const std::string& path);

// Prints the findings of every document (errors only when quiet) and, unless quiet, a summary
// line per document; adds to totals. A missing or unreadable project file or document counts
// as a document with errors.
void CheckProjectFile(const std::string& hpj_path, bool quiet, std::ostream& err,
                      CheckTotals& totals);

}  // namespace scrivet::cli
