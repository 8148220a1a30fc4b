#pragma once
// A problem found in a help source: what the reader could not read and what the check found.
// The line counts from 1 (LF, CR LF and a lone CR each end a line); the byte offset counts
// from 0 at the first byte of the file, as the help compiler gives it.

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivet::rtf {

enum class Severity { Error, Warning, Note };

struct Finding {
  Severity severity = Severity::Error;
  size_t line = 1;
  size_t offset = 0;
  std::string message;

  bool operator==(const Finding&) const = default;
};

// "error", "warning" or "note".
std::string_view SeverityName(Severity severity);

}  // namespace scrivet::rtf
