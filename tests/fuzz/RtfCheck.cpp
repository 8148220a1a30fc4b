// The RTF reader and the help-source check on any bytes.

#include <exception>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "rtf/HelpCheck.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

namespace scrivet::fuzz_checks {
namespace {

// Whether the simple group count is sure to agree with the reader: no binary data, no
// hexadecimal escapes and no \uN, whose fallback may swallow what follows.
bool PlainGroupsOnly(std::string_view bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\\') continue;
    const char next = bytes[i + 1];
    if (next == '\'') return false;
    if (next == 'u' && i + 2 < bytes.size() &&
        (bytes[i + 2] == '-' || (bytes[i + 2] >= '0' && bytes[i + 2] <= '9'))) {
      return false;
    }
    if (bytes.substr(i + 1, 3) == "bin") return false;
    ++i;
  }
  return true;
}

// What a linker takes from a topic: its footnotes, links with their positions, bitmaps.
std::string LinkerView(const rtf::Topic& topic) {
  std::string view = topic.title + "|" + topic.browse + "|" + topic.window;
  const auto range = [](const rtf::SourceRange& r) {
    return "[" + std::to_string(r.begin) + "," + std::to_string(r.end) + ")";
  };
  for (const auto& c : topic.contexts) view += "#" + c.name + range(c.range) + range(c.footnote);
  for (const auto& k : topic.keywords) view += "K" + k;
  for (const auto& k : topic.a_keywords) view += "A" + k;
  for (const auto& m : topic.entry_macros) view += "!" + m;
  for (const auto& b : topic.bitmaps) view += "B" + b;
  for (const auto& l : topic.links) {
    view += "L" + std::to_string(static_cast<int>(l.kind)) + l.hotspot + ">" + l.target + ">" +
            l.context + "@" + l.file + ">" + l.window + range(l.target_range) +
            range(l.context_range);
    for (const auto& g : l.hidden_groups) view += "g" + range(g);
    for (const auto& w : l.hotspot_words) view += "w" + range(w);
  }
  return view;
}

// The topics of a reading, as a linker sees them.
std::string LinkerViews(std::string_view bytes, rtf::ReadMode mode) {
  std::string views;
  size_t page = 0;
  rtf::ReadDocument(
      bytes,
      [&](rtf::Page&& p) {
        if (auto topic = rtf::ReadTopic(p, page++)) views += LinkerView(*topic) + "\n";
      },
      mode);
  return views;
}

std::string RunChecks(std::string_view bytes) {
  const rtf::Document whole = rtf::ReadDocument(bytes);
  const rtf::CheckResult result = rtf::CheckHelpSource(bytes);
  // The check reads lean; on the full model it must find the same.
  if (bytes.rfind("{\\rtf", 0) == 0) {
    const rtf::CheckResult full = rtf::CheckDocument(whole);
    if (full.findings != result.findings || full.topics != result.topics ||
        full.jumps != result.jumps || full.popups != result.popups ||
        full.macros != result.macros) {
      return "the lean check differs from the check of the full model: " +
             std::to_string(result.findings.size()) + " against " +
             std::to_string(full.findings.size()) + " findings, " + std::to_string(result.topics) +
             " against " + std::to_string(full.topics) + " topics";
    }
  }
  // A linker reads lean with positions; it must see what the full model holds.
  if (LinkerViews(bytes, rtf::ReadMode::LeanWithPositions) !=
      LinkerViews(bytes, rtf::ReadMode::Full)) {
    return "the reading with positions differs from the full reading";
  }
  // The linker reads with a sink of its own; its topics must be those of the full model.
  if (const std::string difference = CompareLinkTopics(bytes); !difference.empty()) {
    return "the linker's reading differs from the full reading: " + difference;
  }
  // LF, CR LF and a lone CR each end a line; a finding may stand on the line after the last.
  size_t lines = 1;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  for (const auto& finding : result.findings) {
    if (finding.offset > bytes.size()) {
      return "a finding points past the end: offset " + std::to_string(finding.offset) + " of " +
             std::to_string(bytes.size()) + " (" + finding.message + ")";
    }
    if (finding.line < 1 || finding.line > lines) {
      return "a finding on line " + std::to_string(finding.line) + " of " + std::to_string(lines) +
             " (" + finding.message + ")";
    }
    if (finding.message.empty()) return "a finding without a message";
    rtf::FormatFinding("fuzz.rtf", finding);
  }
  if (bytes.rfind("{\\rtf", 0) != 0 && !result.HasErrors()) {
    return "no error for input that does not start with \"{\\rtf\"";
  }
  if (PlainGroupsOnly(bytes) && !fuzz_support::CheckGroups(bytes).balanced && !result.HasErrors()) {
    return "no error for unbalanced groups: " + fuzz_support::CheckGroups(bytes).problem;
  }
  return {};
}

}  // namespace

std::string CheckRtf(std::string_view bytes) {
  return fuzz_support::Guarded(RunChecks, bytes);
}

}  // namespace scrivet::fuzz_checks
