/*
 * Checks help sources for faulty context strings and links, either one document by itself or
 * several that belong together. Raw bytes are checked while the reader parses them, whereas
 * CheckDocument walks a finished Document; both use a Checker and end in findings sorted by
 * offset. A single document has its unresolved links reported at once. For several, CheckHelpPart
 * runs on each and keeps its definitions and unresolved links, then JoinHelpParts compares them
 * across the parts and reports what is left.
 */
#include "rtf/HelpCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "rtf/CheckSink.h"
#include "rtf/Checker.h"
#include "rtf/ContextHash.h"
#include "rtf/HelpTopics.h"
#include "rtf/Links.h"
#include "rtf/Reader.h"

namespace scrivet::rtf {

namespace {

using detail::Quoted;
using detail::ReportUnresolved;
using detail::SameHashMessage;

// Looked up by byte value: every context string of a document is checked.
constexpr std::array<bool, 256> kContextCharacter = [] {
  std::array<bool, 256> allowed{};
  for (unsigned c = 0; c < 256; ++c) {
    allowed[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '.';
  }
  return allowed;
}();

bool IsContextCharacter(char c) {
  // Without the cast, a byte of 128 or more would become a negative index where char is signed.
  return kContextCharacter[static_cast<unsigned char>(c)];
}

// Expects at to be the first byte of a character. A tab comes out as \x09, and a two-byte
// character such as C3 A9 is returned whole, since A9 has the top bits 10 of a continuation byte.
std::string Shown(std::string_view name, size_t at) {
  auto byte = static_cast<unsigned char>(name[at]);
  if (byte < 0x20 || byte == 0x7F) {
    const char* hex = "0123456789ABCDEF";
    return std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
  }
  size_t length = 1;
  if (byte >= 0x80) {
    while (at + length < name.size() &&
           (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80) {
      ++length;
    }
  }
  return std::string(name.substr(at, length));
}

void SortByPlace(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
}

// The part of a document: the reader's problems, then the check of each topic as it is read.
CheckPart CheckPartOf(std::string_view bytes, bool keep_defined) {
  CheckPart part;
  if (!bytes.starts_with(kRtfStart)) {
    // Anything else is no help source at all; what a reader makes of it means nothing.
    part.result.findings.push_back({Severity::Error, 1, 0, std::string(kNotRtfMessage)});
    return part;
  }
  detail::Checker checker(part, keep_defined);
  detail::CheckSink sink(checker);
  Document document = ReadDocument(bytes, sink);
  checker.Finish();
  // Put in front so that, after the stable sort, a problem of the reader precedes a finding of the
  // check at the same offset.
  part.result.findings.insert(part.result.findings.begin(), document.problems.begin(),
                              document.problems.end());
  return part;
}

// 1 gives "1 error"; 0 and 2 give "0 errors" and "2 errors".
std::string Counted(size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

}  // namespace

size_t CheckResult::Errors() const {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::Error;
  }));
}

size_t CheckResult::Warnings() const {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::Warning;
  }));
}

std::string ContextStringProblem(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name.size() > kMaxContextLength) return "it is longer than 255 characters";
  for (size_t i = 0; i < name.size(); ++i) {
    if (!IsContextCharacter(name[i])) {
      return "the character \"" + Shown(name, i) + "\" is not a letter, digit, \"_\" or \".\"";
    }
  }
  return {};
}

CheckResult CheckDocument(const Document& document) {
  CheckPart part;
  part.result.findings = document.problems;
  detail::Checker checker(part, false);
  for (const Topic& topic : ReadTopics(document)) checker.Topic(topic);
  checker.Finish();
  ReportUnresolved(part);
  SortByPlace(part.result.findings);
  // The move is spelled out because returning a member of a local object would otherwise copy it.
  return std::move(part.result);
}

CheckResult CheckHelpSource(std::string_view bytes) {
  CheckPart part = CheckPartOf(bytes, false);
  ReportUnresolved(part);
  SortByPlace(part.result.findings);
  return std::move(part.result);
}

CheckPart CheckHelpPart(std::string_view bytes) {
  CheckPart part = CheckPartOf(bytes, true);
  SortByPlace(part.result.findings);
  return part;
}

// names[p] is the file name of parts[p], so names needs an entry for each part. The order of parts
// decides which definition counts as the first.
void JoinHelpParts(std::vector<CheckPart>& parts, const std::vector<std::string>& names) {
  struct First {
    size_t part;
    size_t line;
  };
  std::unordered_map<std::string, First, LinkKeyHash, LinkKeyEqual> defined;
  std::unordered_map<std::uint32_t, First> hashes;  // context hash -> its first string
  for (size_t p = 0; p < parts.size(); ++p) {
    for (const CheckedContext& context : parts[p].defined) {
      auto [first, added] = defined.try_emplace(context.name, First{p, context.line});
      if (added) {
        const auto [other, new_hash] =
            hashes.try_emplace(ContextHash(context.name), First{p, context.line});
        if (!new_hash) {
          const std::string where =
              other->second.part == p ? std::string() : " in " + names[other->second.part];
          parts[p].result.findings.push_back(
              {Severity::Error, context.line, context.offset,
               SameHashMessage(context.name, where, other->second.line)});
        }
        continue;
      }
      // The first definition stands in another part here, because Checker::Define drops repeats
      // within a document before they reach its defined list. That is why the message can name a
      // file without comparing the parts.
      parts[p].result.findings.push_back(
          {Severity::Warning, context.line, context.offset,
           "context string " + Quoted(context.name) + " is already defined in " +
               names[first->second.part] + " at line " + std::to_string(first->second.line) +
               " (the first definition is kept)"});
    }
  }
  // A separate pass, since a link may point into a part that comes later in the list.
  for (CheckPart& part : parts) {
    std::erase_if(part.unresolved, [&](const CheckPart::Pending& pending) {
      return defined.contains(pending.target.name);
    });
    ReportUnresolved(part);
    // Sorted again, as the join appended its findings behind those already in order.
    SortByPlace(part.result.findings);
  }
}

std::string FormatFinding(const std::string& file, const Finding& finding) {
  return file + ":" + std::to_string(finding.line) + ": " +
         std::string(SeverityName(finding.severity)) + ": " + finding.message;
}

std::string CheckSummary(const std::string& file, const CheckResult& result) {
  std::string summary = file + ": " + Counted(result.Errors(), "error") + ", " +
                        Counted(result.Warnings(), "warning") + ", " +
                        Counted(result.topics, "topic");
  if (result.macros > 0 || result.external_jumps > 0) {
    summary += "; not checked: " + Counted(result.macros, "macro hotspot") + ", " +
               Counted(result.external_jumps, "link") + " into other help files";
  }
  return summary;
}

}  // namespace scrivet::rtf
