#include "rtf/HelpCheck.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Text.h"
#include "rtf/HelpTopics.h"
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

class Checker {
 public:
  explicit Checker(CheckResult& result) : result_(result) {}

  void Run(const std::vector<Topic>& topics) {
    result_.topics = topics.size();
    for (const Topic& topic : topics) Define(topic);
    for (const Topic& topic : topics) {
      for (const Link& link : topic.links) Resolve(link);
    }
  }

 private:
  void Add(Severity severity, size_t line, size_t offset, std::string message) {
    result_.findings.push_back({severity, line, offset, std::move(message)});
  }

  void Define(const Topic& topic) {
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
      auto [first, added] = defined_.try_emplace(platform::LowerCase(context.name), context.line);
      if (!added) {
        Add(Severity::Warning, context.line, context.offset,
            "context string " + Quoted(context.name) + " is already defined at line " +
                std::to_string(first->second) + " (the first definition is kept)");
      }
    }
  }

  void Resolve(const Link& link) {
    if (link.kind == LinkKind::Macro) {
      // Every example link of a generated document is a macro: counting them keeps the
      // findings for what can be wrong.
      ++result_.macros;
      return;
    }
    ++(link.kind == LinkKind::Popup ? result_.popups : result_.jumps);
    std::string noun(LinkNoun(link.kind));
    std::string problem = ContextStringProblem(link.context);
    if (!problem.empty()) {
      Add(Severity::Error, link.line, link.offset,
          "invalid context string " + Quoted(link.context) + " as a " + noun +
              " target: " + problem);
      return;
    }
    if (!link.file.empty()) {
      ++result_.external_jumps;
      return;
    }
    if (!defined_.contains(platform::LowerCase(link.context))) {
      Add(Severity::Error, link.line, link.offset,
          noun + " to undefined context string " + Quoted(link.context));
    }
  }

  CheckResult& result_;
  std::unordered_map<std::string, size_t> defined_;  // lower-cased name -> line
};

void SortByPlace(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
}

CheckResult CheckTopics(const std::vector<Finding>& problems, const std::vector<Topic>& topics) {
  CheckResult result;
  result.findings = problems;
  Checker(result).Run(topics);
  SortByPlace(result.findings);
  return result;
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
  return CheckTopics(document.problems, ReadTopics(document));
}

CheckResult CheckHelpSource(std::string_view bytes) {
  if (!bytes.starts_with(kRtfStart)) {
    // Anything else is no help source at all; what a reader makes of it means nothing.
    CheckResult result;
    result.findings.push_back({Severity::Error, 1, 0, std::string(kNotRtfMessage)});
    return result;
  }
  // Page by page, so only the topics' summaries are held, not the whole document.
  std::vector<Topic> topics;
  size_t page_index = 0;
  Document document = ReadDocument(
      bytes,
      [&](Page&& page) {
        std::optional<Topic> topic = ReadTopic(page, page_index++);
        if (topic) topics.push_back(std::move(*topic));
      },
      ReadMode::Lean);
  return CheckTopics(document.problems, topics);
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
