#pragma once
// Checks that RTF bytes are a sound help source: the structure the help compiler needs, every
// jump and popup resolved against the context strings the document defines (letter case
// ignored, as the compiler does), valid and unique context strings with no two of one hash, a
// # footnote per topic.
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

// A context string as the check keeps it (compared without regard to case).
struct CheckedContext {
  std::string name;  // as written
  size_t line = 1;
  size_t offset = 0;
};

// One document's share of the check of a help file made of several documents: its own
// findings, the context strings it defines and the jumps and popups it could not resolve
// itself. Parts are made independently (in parallel) and joined in input order.
struct CheckPart {
  struct Pending {
    CheckedContext target;
    bool popup = false;
  };
  CheckResult result;
  std::vector<CheckedContext> defined;  // valid context strings, first definitions only
  std::vector<Pending> unresolved;      // jumps and popups to context strings it lacks
};

CheckPart CheckHelpPart(std::string_view bytes);

// Joins the parts of one help file, in input order: a jump or popup that its own document
// could not resolve may reach a topic of any other; what none defines becomes an error of its
// document. A context string defined in an earlier document is reported once, at the later
// document's definition, naming the file of the first; so is a context string whose hash
// (rtf/ContextHash.h) an earlier different one has, in its own document or another. names[i] names
// parts[i]. Leaves the findings of each part in its result, in the order of their place in the
// file.
void JoinHelpParts(std::vector<CheckPart>& parts, const std::vector<std::string>& names);

// Why name is no valid context string: "it is empty", "it is longer than 255 characters" or
// "the character "c" is not a letter, digit, "_" or ".""; empty when it is valid.
std::string ContextStringProblem(std::string_view name);

// "FILE:LINE: error: message" (or "warning:", "note:").
std::string FormatFinding(const std::string& file, const Finding& finding);

// "FILE: N errors, M warnings, T topics" (singular for one).
std::string CheckSummary(const std::string& file, const CheckResult& result);

}  // namespace scrivet::rtf
