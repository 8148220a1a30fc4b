#pragma once
// The check of a document's topics, one at a time as they are read: findings for topics
// without a # footnote, invalid and repeated context strings and invalid link targets; jumps
// and popups counted and those not yet resolved kept until the end. Keeps only the context
// strings defined and the targets not yet resolved, not the topics.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/ContextTable.h"
#include "rtf/HelpCheck.h"
#include "rtf/HelpTopics.h"
#include "rtf/Links.h"

namespace scrivet::rtf::detail {

// A context string in a message; a very long one is cut so the line stays readable.
std::string Quoted(std::string_view name);
// The finding of a context string whose hash equals that of one defined before it, at line
// Line (Where: " in FILE" when that one stands in another document, else empty).
std::string SameHashMessage(std::string_view Name, std::string_view Where, size_t Line);

// The jumps and popups of part that no document defines become errors of it.
void ReportUnresolved(CheckPart& part);

class Checker {
 public:
  Checker(CheckPart& part, bool keep_defined) : part_(part), keep_defined_(keep_defined) {}

  void Topic(const rtf::Topic& topic);

  // A topic in parts: its start (with the number of its # footnotes and its title), then each
  // context string it defines, then each of its links.
  void StartTopic(size_t line, size_t offset, size_t contexts, std::string_view title);
  void Define(std::string_view name, size_t line, size_t offset);
  void Resolve(LinkKind kind, std::string_view context, bool other_file, size_t line,
               size_t offset);

  // Sorts the targets that were not defined when they were read into the resolved and the
  // unresolved ones.
  void Finish();

 private:
  void Add(Severity severity, size_t line, size_t offset, std::string message) {
    part_.result.findings.push_back({severity, line, offset, std::move(message)});
  }

  CheckPart& part_;
  bool keep_defined_;
  ContextTable defined_;
  std::unordered_map<std::uint32_t, size_t> hashes_;  // context hash -> line of its string
  std::vector<CheckPart::Pending> pending_;
};

}  // namespace scrivet::rtf::detail
