#pragma once
// scrivet-gen --check: reads RTF documents (a folder stands for every *.rtf file below it) and
// checks each as a help source, printing its findings as "FILE:LINE: error: message".

#include <ostream>
#include <vector>

#include "cli/InputFiles.h"
#include "cli/Options.h"

namespace scrivet::cli {

// Exit status 1 when a document has errors or cannot be read. With --quiet only errors are
// printed and no summary.
int RunCheck(const Options& options, std::ostream& err);

// Checks the documents on -j workers and prints their findings and summaries in input order.
// Each document on its own, or (as_one_set) as the documents of one help file: a jump may
// reach a topic of any of them, a context string defined in two of them is reported once.
// Returns the exit status as RunCheck does.
int CheckDocuments(const std::vector<InputFile>& inputs, bool as_one_set, const Options& options,
                   std::ostream& err);

}  // namespace scrivet::cli
