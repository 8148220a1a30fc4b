/*
 * Checks topics as they arrive and writes findings and counts into a CheckPart that the caller
 * owns. A topic comes whole through Topic or in pieces through StartTopic, Define and Resolve, and
 * both ways run the same code. A link may point to a context string defined further on, so targets
 * not yet known wait in a list until Finish looks them up again. What Finish leaves over becomes
 * errors only in ReportUnresolved, so several documents can be joined in between.
 */
#include "rtf/Checker.h"

#include "rtf/ContextHash.h"

namespace scrivet::rtf::detail {

namespace {

constexpr size_t kShownLength = 40;

std::string_view LinkNoun(LinkKind kind) {
  return kind == LinkKind::Popup ? "popup" : "jump";
}

}  // namespace

std::string Quoted(std::string_view name) {
  // Appended piece by piece: "literal" + std::string trips a false -Wrestrict in GCC 12.
  std::string out = "\"";
  out.append(name.substr(0, kShownLength));
  // A name of exactly 40 bytes is shown whole; one of 41 loses its last byte and gains the dots.
  if (name.size() > kShownLength) out += "...";
  out += '"';
  return out;
}

std::string SameHashMessage(std::string_view Name, std::string_view Where, size_t Line) {
  std::string out = "context string " + Quoted(Name);
  out += " has the same hash as the one defined";
  out += Where;
  out += " at line " + std::to_string(Line) + " (the help compiler rejects the pair)";
  return out;
}

void ReportUnresolved(CheckPart& part) {
  for (const CheckPart::Pending& pending : part.unresolved) {
    const LinkKind kind = pending.popup ? LinkKind::Popup : LinkKind::Jump;
    part.result.findings.push_back({Severity::Error, pending.target.line, pending.target.offset,
                                    std::string(LinkNoun(kind)) + " to undefined context string " +
                                        Quoted(pending.target.name)});
  }
  // Emptied so that a second call on the same part reports nothing twice.
  part.unresolved.clear();
}

void Checker::Topic(const rtf::Topic& topic) {
  StartTopic(topic.line, topic.offset, topic.contexts.size(), topic.title);
  for (const ContextDefinition& context : topic.contexts) {
    Define(context.name, context.line, context.offset);
  }
  for (const Link& link : topic.links) {
    Resolve(link.kind, link.context, !link.file.empty(), link.line, link.offset);
  }
}

void Checker::StartTopic(size_t line, size_t offset, size_t contexts, std::string_view title) {
  ++part_.result.topics;
  if (contexts > 0) return;
  std::string message = "topic without a # footnote";
  if (!title.empty()) message += " (" + Quoted(title) + ")";
  Add(Severity::Warning, line, offset, std::move(message));
}

void Checker::Define(std::string_view name, size_t line, size_t offset) {
  std::string problem = ContextStringProblem(name);
  if (!problem.empty()) {
    Add(Severity::Error, line, offset,
        "invalid context string " + Quoted(name) + " in a # footnote: " + problem);
    return;
  }
  // Repeats must leave before the hash test below: a repeated string has the hash of its first
  // definition and would be reported as clashing with itself.
  if (const std::optional<size_t> first = defined_.Add(name, line)) {
    Add(Severity::Warning, line, offset,
        "context string " + Quoted(name) + " is already defined at line " + std::to_string(*first) +
            " (the first definition is kept)");
    return;
  }
  if (keep_defined_) {
    // One document of several: JoinHelpParts finds the pairs, within a document and across.
    part_.defined.push_back({std::string(name), line, offset});
    return;
  }
  // try_emplace keeps the line of the first string with this hash, so a third one is reported
  // against the first too.
  if (const auto [other, added] = hashes_.try_emplace(ContextHash(name), line); !added) {
    Add(Severity::Error, line, offset, SameHashMessage(name, {}, other->second));
  }
}

void Checker::Resolve(LinkKind kind, std::string_view context, bool other_file, size_t line,
                      size_t offset) {
  CheckResult& result = part_.result;
  if (kind == LinkKind::Macro) {
    // Every example link of a generated document is a macro: counting them keeps the
    // findings for what can be wrong.
    ++result.macros;
    return;
  }
  // Counted before the checks, so invalid targets and links into other files are in these totals
  // as well.
  ++(kind == LinkKind::Popup ? result.popups : result.jumps);
  std::string problem = ContextStringProblem(context);
  if (!problem.empty()) {
    Add(Severity::Error, line, offset,
        "invalid context string " + Quoted(context) + " as a " + std::string(LinkNoun(kind)) +
            " target: " + problem);
    return;
  }
  if (other_file) {
    ++result.external_jumps;
    return;
  }
  if (defined_.Contains(context)) return;
  pending_.push_back({{std::string(context), line, offset}, kind == LinkKind::Popup});
}

// Needs every topic to have been read: a string defined after this call would leave earlier links
// to it unresolved.
void Checker::Finish() {
  std::vector<CheckPart::Pending> unresolved;
  for (CheckPart::Pending& pending : pending_) {
    if (!defined_.Contains(pending.target.name)) unresolved.push_back(std::move(pending));
  }
  pending_.clear();
  part_.unresolved = std::move(unresolved);
}

}  // namespace scrivet::rtf::detail
