/*
 * Checks RTF documents together as one help file, and reads the file list out of a project text.
 * The check makes two passes: the first reads each document, takes over the reader's problems and
 * enters its valid context strings in one shared table; the second resolves the links against that
 * table. Because the table is complete before the second pass starts, a jump may lead to a
 * document later in the list. Findings land in the result of the document they concern and are
 * sorted by offset at the end.
 */
#include "project/ProjectCheck.h"

#include <algorithm>
#include <unordered_map>

#include "project/Names.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

namespace scrivet::project {

namespace {

using rtf::Severity;

// Counted in bytes: a name of 40 is shown whole, one of 41 as its first 40 and "...".
constexpr size_t kShownLength = 40;

std::string Quoted(std::string_view name) {
  std::string out = "\"";
  out.append(name.substr(0, kShownLength));
  if (name.size() > kShownLength) out += "...";
  out += '"';
  return out;
}

// The result points into s and lives no longer than the text behind it. Blank input has to return
// early, since substr would throw for a start of npos.
std::string_view Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

struct Place {
  size_t document = 0;
  size_t line = 0;
};

class ProjectChecker {
 public:
  explicit ProjectChecker(std::vector<CheckedDocument>& documents) : documents_(documents) {}

  void Run() {
    // Kept for all documents, because the second pass needs the links after the bytes are gone.
    std::vector<std::vector<rtf::Topic>> topics(documents_.size());
    for (size_t d = 0; d < documents_.size(); ++d) {
      CheckedDocument& doc = documents_[d];
      if (!doc.bytes.starts_with(rtf::kRtfStart)) {
        doc.result.findings.push_back({Severity::Error, 1, 0, std::string(rtf::kNotRtfMessage)});
      } else {
        // Counts each page, also one that yields no topic, so the index handed on is the page's
        // place in the document.
        size_t page = 0;
        const rtf::Document read = rtf::ReadDocument(doc.bytes, [&](rtf::Page&& p) {
          std::optional<rtf::Topic> topic = rtf::ReadTopic(p, page++);
          if (topic) topics[d].push_back(std::move(*topic));
        });
        // This assignment replaces the whole list, so it must come before Define, which appends to
        // it.
        doc.result.findings = read.problems;
      }
      doc.bytes.clear();
      doc.bytes.shrink_to_fit();
      doc.result.topics = topics[d].size();
      for (const rtf::Topic& topic : topics[d]) Define(d, topic);
    }
    for (size_t d = 0; d < documents_.size(); ++d) {
      for (const rtf::Topic& topic : topics[d]) {
        for (const rtf::Link& link : topic.links) Resolve(d, link);
      }
      // Findings at the same offset keep the order in which they were added: the reader's, then
      // definitions, then links.
      std::stable_sort(
          documents_[d].result.findings.begin(), documents_[d].result.findings.end(),
          [](const rtf::Finding& a, const rtf::Finding& b) { return a.offset < b.offset; });
    }
  }

 private:
  void Add(size_t d, Severity severity, size_t line, size_t offset, std::string message) {
    documents_[d].result.findings.push_back({severity, line, offset, std::move(message)});
  }

  void Define(size_t d, const rtf::Topic& topic) {
    if (topic.contexts.empty()) {
      std::string message = "topic without a # footnote";
      if (!topic.title.empty()) message += " (" + Quoted(topic.title) + ")";
      Add(d, Severity::Warning, topic.line, topic.offset, std::move(message));
    }
    for (const rtf::ContextDefinition& context : topic.contexts) {
      const std::string problem = rtf::ContextStringProblem(context.name);
      if (!problem.empty()) {
        Add(d, Severity::Error, context.line, context.offset,
            "invalid context string " + Quoted(context.name) + " in a # footnote: " + problem);
        continue;
      }
      // try_emplace leaves an existing entry alone, so the first definition in document order
      // stays, and a third one is also reported against the first.
      const auto [first, added] = defined_.try_emplace(IdKey(context.name), Place{d, context.line});
      if (added) continue;
      const Place& at = first->second;
      const std::string where = at.document == d ? "at line " + std::to_string(at.line)
                                                 : "in " + documents_[at.document].path +
                                                       " at line " + std::to_string(at.line);
      Add(d, Severity::Warning, context.line, context.offset,
          "context string " + Quoted(context.name) + " is already defined " + where +
              " (the first definition is kept)");
    }
  }

  void Resolve(size_t d, const rtf::Link& link) {
    rtf::CheckResult& result = documents_[d].result;
    if (link.kind == rtf::LinkKind::Macro) {
      ++result.macros;
      return;
    }
    // Counted before the target is checked, so invalid, undefined and external targets are in
    // these totals too.
    ++(link.kind == rtf::LinkKind::Popup ? result.popups : result.jumps);
    const std::string noun = link.kind == rtf::LinkKind::Popup ? "popup" : "jump";
    const std::string problem = rtf::ContextStringProblem(link.context);
    if (!problem.empty()) {
      Add(d, Severity::Error, link.line, link.offset,
          "invalid context string " + Quoted(link.context) + " as a " + noun +
              " target: " + problem);
      return;
    }
    // The topics of another help file are not in defined_, so such a target is counted but not
    // looked up.
    if (!link.file.empty()) {
      ++result.external_jumps;
      return;
    }
    if (!defined_.contains(IdKey(link.context))) {
      Add(d, Severity::Error, link.line, link.offset,
          noun + " to undefined context string " + Quoted(link.context));
    }
  }

  std::vector<CheckedDocument>& documents_;
  std::unordered_map<std::string, Place> defined_;
};

}  // namespace

// A CR LF pair yields an empty line in between, which is skipped like a comment. Within the
// section, "rtf\a.rtf ; main" is cut at the ";", trimmed again and listed as "rtf/a.rtf".
std::vector<std::string> ProjectFileList(std::string_view hpj_text) {
  std::vector<std::string> files;
  bool in_files = false;
  size_t start = 0;
  while (start < hpj_text.size()) {
    size_t end = hpj_text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = hpj_text.size();
    std::string_view line = Trim(hpj_text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      in_files = IdKey(line) == "[files]";
      continue;
    }
    if (!in_files) continue;
    std::string file(Trim(line.substr(0, line.find(';'))));
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

void CheckProjectDocuments(std::vector<CheckedDocument>& documents) {
  ProjectChecker(documents).Run();
}

}  // namespace scrivet::project
