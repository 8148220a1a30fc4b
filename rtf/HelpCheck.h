#pragma once
// Checks that RTF bytes are a sound help source: the structure the help compiler needs, every
// jump and popup resolved against the context strings the document defines (letter case
// ignored, as the compiler does), valid and unique context strings, a # footnote per topic.
// Jumps into other help files and macro hotspots cannot be checked; they are counted, and the
// summary names the counts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"
#include "rtf/Finding.h"

namespace scrivet::rtf {

inline constexpr size_t kMaxContextLength = 255;

struct CheckResult {
  std::vector<Finding> findings;  // in the order of their place in the file
  size_t topics = 0;
  size_t jumps = 0;           // jump hotspots, into other files included
  size_t popups = 0;          // popup hotspots, into other files included
  size_t macros = 0;          // macro hotspots
  size_t external_jumps = 0;  // jumps and popups naming another help file ("@file")

  bool HasErrors() const { return Errors() > 0; }
  size_t Errors() const;
  size_t Warnings() const;
};

CheckResult CheckHelpSource(std::string_view bytes);

// The same check on a document already read (its problems become findings).
CheckResult CheckDocument(const Document& document);

// Why name is no valid context string: "it is empty", "it is longer than 255 characters" or
// "the character "c" is not a letter, digit, "_" or ".""; empty when it is valid.
std::string ContextStringProblem(std::string_view name);

// "FILE:LINE: error: message" (or "warning:", "note:").
std::string FormatFinding(const std::string& file, const Finding& finding);

// "FILE: N errors, M warnings, T topics" (singular for one).
std::string CheckSummary(const std::string& file, const CheckResult& result);

}  // namespace scrivet::rtf
