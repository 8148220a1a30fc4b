#pragma once
// The command line of scrivet-gen, parsed into one value. Bad usage is a UsageError whose
// message the tool prints before the hint to --help (exit status 2).

#include <optional>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace scrivet::cli {

class UsageError : public platform::Error {
 public:
  using Error::Error;
};

struct Options {
  std::vector<std::string> inputs;     // units, folders or (with --check) RTF documents
  std::optional<std::string> ini;      // --ini FILE
  std::optional<std::string> output;   // -o, --output DIR
  std::optional<bool> examples;        // --examples yes|no
  std::optional<bool> mark_abstract;   // --mark-abstract yes|no
  std::optional<bool> comments;        // --comments yes|no
  std::optional<unsigned> jobs;        // -j, --jobs N
  std::optional<std::string> project;  // --project NAME
  std::optional<std::string> html;     // --html SITE
  bool to_stdout = false;              // --stdout
  bool hpj = false;                    // --hpj
  bool no_sync = false;                // --no-sync
  bool check = false;                  // --check
  bool quiet = false;                  // -q, --quiet
  bool help = false;                   // --help
  bool version = false;                // --version
};

// Throws UsageError for an unknown option, a missing or bad value, or options that cannot go
// together. --help and --version need no inputs.
Options ParseOptions(const std::vector<std::string>& args);

// The threads a run works on: --jobs, else one per core.
unsigned Jobs(const Options& options);

// The text of --help.
std::string UsageText();

}  // namespace scrivet::cli
