#include "rtf/HelpCheck.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "rtf/HelpTopics.h"
#include "rtf/Links.h"
#include "rtf/Reader.h"

namespace scrivet::rtf {

namespace {

constexpr size_t kShownLength = 40;

// Context strings in messages; very long ones are cut so a line stays readable.
std::string Quoted(std::string_view name) {
  // Appended piece by piece: "literal" + std::string trips a false -Wrestrict in GCC 12.
  std::string out = "\"";
  out.append(name.substr(0, kShownLength));
  if (name.size() > kShownLength) out += "...";
  out += '"';
  return out;
}

bool IsContextCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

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

std::string_view LinkNoun(LinkKind kind) {
  return kind == LinkKind::Popup ? "popup" : "jump";
}

// Checks topics one at a time, as the reader hands them over; keeps only the context strings
// defined and the targets not yet resolved, not the topics.
class Checker {
 public:
  explicit Checker(CheckPart& part, bool keep_defined) : part_(part), keep_defined_(keep_defined) {}

  void Topic(const rtf::Topic& topic) {
    ++part_.result.topics;
    Define(topic);
    for (const Link& link : topic.links) Resolve(link);
  }

  // Sorts the targets that were not defined when they were read into the resolved and the
  // unresolved ones.
  void Finish() {
    std::vector<CheckPart::Pending> unresolved;
    for (CheckPart::Pending& pending : pending_) {
      if (!defined_.contains(pending.target.name)) unresolved.push_back(std::move(pending));
    }
    pending_.clear();
    part_.unresolved = std::move(unresolved);
  }

 private:
  void Add(Severity severity, size_t line, size_t offset, std::string message) {
    part_.result.findings.push_back({severity, line, offset, std::move(message)});
  }

  void Define(const rtf::Topic& topic) {
    if (topic.contexts.empty()) {
      std::string message = "topic without a # footnote";
      if (!topic.title.empty()) message += " (" + Quoted(topic.title) + ")";
      Add(Severity::Warning, topic.line, topic.offset, std::move(message));
    }
    for (const ContextDefinition& context : topic.contexts) {
      std::string problem = ContextStringProblem(context.name);
      if (!problem.empty()) {
        Add(Severity::Error, context.line, context.offset,
            "invalid context string " + Quoted(context.name) + " in a # footnote: " + problem);
        continue;
      }
      auto [first, added] = defined_.try_emplace(context.name, context.line);
      if (!added) {
        Add(Severity::Warning, context.line, context.offset,
            "context string " + Quoted(context.name) + " is already defined at line " +
                std::to_string(first->second) + " (the first definition is kept)");
      } else if (keep_defined_) {
        part_.defined.push_back({context.name, context.line, context.offset});
      }
    }
  }

  void Resolve(const Link& link) {
    CheckResult& result = part_.result;
    if (link.kind == LinkKind::Macro) {
      // Every example link of a generated document is a macro: counting them keeps the
      // findings for what can be wrong.
      ++result.macros;
      return;
    }
    ++(link.kind == LinkKind::Popup ? result.popups : result.jumps);
    std::string problem = ContextStringProblem(link.context);
    if (!problem.empty()) {
      Add(Severity::Error, link.line, link.offset,
          "invalid context string " + Quoted(link.context) + " as a " +
              std::string(LinkNoun(link.kind)) + " target: " + problem);
      return;
    }
    if (!link.file.empty()) {
      ++result.external_jumps;
      return;
    }
    if (defined_.contains(std::string_view(link.context))) return;
    pending_.push_back({{link.context, link.line, link.offset}, link.kind == LinkKind::Popup});
  }

  CheckPart& part_;
  bool keep_defined_;
  std::unordered_map<std::string, size_t, LinkKeyHash, LinkKeyEqual> defined_;  // -> line
  std::vector<CheckPart::Pending> pending_;
};

void SortByPlace(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
}

void ReportUnresolved(CheckPart& part) {
  for (const CheckPart::Pending& pending : part.unresolved) {
    part.result.findings.push_back({Severity::Error, pending.target.line, pending.target.offset,
                                    std::string(pending.popup ? "popup" : "jump") +
                                        " to undefined context string " +
                                        Quoted(pending.target.name)});
  }
  part.unresolved.clear();
}

// The part of a document: the reader's problems, then the check of each topic as it is read.
CheckPart CheckPartOf(std::string_view bytes, bool keep_defined) {
  CheckPart part;
  if (!bytes.starts_with(kRtfStart)) {
    // Anything else is no help source at all; what a reader makes of it means nothing.
    part.result.findings.push_back({Severity::Error, 1, 0, std::string(kNotRtfMessage)});
    return part;
  }
  Checker checker(part, keep_defined);
  size_t page_index = 0;
  Document document = ReadDocument(
      bytes,
      [&](Page&& page) {
        std::optional<Topic> topic = ReadTopic(page, page_index++, TopicParts::Check);
        if (topic) checker.Topic(*topic);
      },
      ReadMode::Lean);
  checker.Finish();
  part.result.findings.insert(part.result.findings.begin(), document.problems.begin(),
                              document.problems.end());
  return part;
}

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
  Checker checker(part, false);
  for (const Topic& topic : ReadTopics(document)) checker.Topic(topic);
  checker.Finish();
  ReportUnresolved(part);
  SortByPlace(part.result.findings);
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

void JoinHelpParts(std::vector<CheckPart>& parts, const std::vector<std::string>& names) {
  struct First {
    size_t part;
    size_t line;
  };
  std::unordered_map<std::string, First, LinkKeyHash, LinkKeyEqual> defined;
  for (size_t p = 0; p < parts.size(); ++p) {
    for (const CheckedContext& context : parts[p].defined) {
      auto [first, added] = defined.try_emplace(context.name, First{p, context.line});
      if (added) continue;
      parts[p].result.findings.push_back(
          {Severity::Warning, context.line, context.offset,
           "context string " + Quoted(context.name) + " is already defined in " +
               names[first->second.part] + " at line " + std::to_string(first->second.line) +
               " (the first definition is kept)"});
    }
  }
  for (CheckPart& part : parts) {
    std::erase_if(part.unresolved, [&](const CheckPart::Pending& pending) {
      return defined.contains(pending.target.name);
    });
    ReportUnresolved(part);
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
