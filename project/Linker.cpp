#include "project/Linker.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "project/Contents.h"
#include "project/Names.h"
#include "project/Spans.h"
#include "rtf/CodePage.h"
#include "rtf/Reader.h"

namespace scrivet::project {

namespace {

using Part = generator::THelpOutlinePart;
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kMaxAncestors = 1000;  // a chain longer than this is a loop

struct Edit {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
};

std::string ApplyEdits(std::string_view bytes, std::vector<Edit> edits) {
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  for (const Edit& edit : edits) {
    if (edit.begin < pos || edit.end > bytes.size()) continue;  // overlapping: never made
    out.append(bytes.substr(pos, edit.begin - pos));
    out += edit.text;
    pos = edit.end;
  }
  out.append(bytes.substr(pos));
  return out;
}

std::string Utf8(const std::vector<CharSpan>& chars, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) rtf::AppendUtf8(out, chars[i].c);
  return out;
}

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks around a context string are no part of it, in a # footnote as in a target.
std::string_view TrimBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

TopicRole RoleOf(const Part& part) {
  switch (part.kind) {
    case Part::Kind::Unit:
      return TopicRole::Unit;
    case Part::Kind::Class:
      return TopicRole::Class;
    case Part::Kind::Member:
      return part.owner == Part::kNoClass ? TopicRole::Routine : TopicRole::Member;
    case Part::Kind::Example:
      return TopicRole::Example;
    case Part::Kind::MemberList:
    case Part::Kind::UnitList:
      return TopicRole::List;
    default:
      return TopicRole::Other;
  }
}

struct Doc {
  UnitDocument unit;
  std::vector<rtf::Topic> topics;
  DocumentSpans spans;
  std::vector<size_t> part_topic;  // first topic that starts in each outline part, or kNone
  std::vector<TopicRole> roles;
  std::vector<std::vector<std::string>> ids;  // per topic, after linking
  std::vector<Edit> edits;
  std::vector<std::vector<ProjectLink>> links;  // per topic, after linking
  std::vector<size_t> redeclared;               // "** Name" entry parts, by place
  // class part -> property or event name key -> its first topic
  std::unordered_map<size_t, std::unordered_map<std::string, size_t>> properties;
};

struct Definition {
  size_t document = 0;
  size_t topic = 0;
  std::string id;
};

class Linker {
 public:
  Linker(const std::string& name, std::vector<UnitDocument> units) : name_(name) {
    docs_.resize(units.size());
    for (size_t d = 0; d < units.size(); ++d) docs_[d].unit = std::move(units[d]);
  }

  Project Run() {
    project_.name = name_;
    project_.contents_id = Unique(SanitizeContext(name_ + "__Project"));
    ReadAll();
    for (size_t d = 0; d < docs_.size(); ++d) DefineIds(d);
    for (size_t d = 0; d < docs_.size(); ++d) LinkTopics(d);
    for (size_t d = 0; d < docs_.size(); ++d) project_.documents.push_back(Finish(d));
    project_.stats.topics += 1;  // the contents topic
    BuildContents(project_);
    return std::move(project_);
  }

 private:
  // Reads the documents on several threads; each touches only its own Doc.
  void ReadAll() {
    const size_t threads =
        std::min<size_t>(docs_.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t d; (d = next.fetch_add(1)) < docs_.size();) Scan(docs_[d]);
    };
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    for (size_t d = 0; d < docs_.size(); ++d) Register(d);
  }

  static void Scan(Doc& doc) {
    // Page by page: only the topics are kept, not the document model.
    size_t page = 0;
    rtf::ReadDocument(doc.unit.bytes, [&](rtf::Page&& p) {
      std::optional<rtf::Topic> topic = rtf::ReadTopic(p, page++);
      if (topic) doc.topics.push_back(std::move(*topic));
    });
    doc.spans = ScanSpans(doc.unit.bytes);
  }

  void Register(size_t d) {
    Doc& doc = docs_[d];
    doc.roles.assign(doc.topics.size(), TopicRole::Other);
    const std::vector<Part>& parts = doc.unit.outline.parts;
    doc.part_topic.assign(parts.size(), kNone);
    for (size_t p = 0; p < parts.size(); ++p) {
      const Part& part = parts[p];
      auto first = std::lower_bound(
          doc.topics.begin(), doc.topics.end(), part.begin,
          [](const rtf::Topic& topic, size_t offset) { return topic.offset < offset; });
      for (auto t = first; t != doc.topics.end() && t->offset < part.end; ++t) {
        const auto index = static_cast<size_t>(t - doc.topics.begin());
        if (t == first) doc.part_topic[p] = index;
        if (part.kind != Part::Kind::ListEntry) doc.roles[index] = RoleOf(part);
      }
      if (part.kind == Part::Kind::Class) classes_[ClassKey(part.name)].push_back({d, p});
      if (part.kind == Part::Kind::Member && part.owner != Part::kNoClass &&
          doc.part_topic[p] != kNone &&
          (part.kind_text == "property" || part.kind_text == "event")) {
        doc.properties[part.owner].try_emplace(IdKey(part.name), doc.part_topic[p]);
      }
      if (part.kind == Part::Kind::ListEntry && part.name.starts_with("** ")) {
        doc.redeclared.push_back(p);
      }
    }
    project_.stats.topics += doc.topics.size();
  }

  // The id for a context string: itself unless the project defines it already, else with the
  // smallest free suffix "_2", "_3", ...
  std::string Unique(std::string base) {
    if (base.empty()) base = "_";
    if (defined_.insert(IdKey(base)).second) return base;
    size_t& next = next_suffix_[IdKey(base)];
    for (size_t n = std::max<size_t>(next, 2);; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      std::string id = base.substr(0, kMaxContextLength - suffix.size()) + suffix;
      if (defined_.insert(IdKey(id)).second) {
        next = n + 1;
        ++project_.stats.ids_made_unique;
        return id;
      }
    }
  }

  void DefineIds(size_t d) {
    Doc& doc = docs_[d];
    doc.ids.resize(doc.topics.size());
    for (size_t t = 0; t < doc.topics.size(); ++t) {
      for (const rtf::ContextDefinition& context : doc.topics[t].contexts) {
        const std::string base = SanitizeContext(context.name);
        std::string id = Unique(base);
        if (id != context.name && !RewriteFootnote(doc, context, base, id)) id = context.name;
        definitions_[IdKey(base.empty() ? "_" : base)].push_back({d, t, id});
        doc.ids[t].push_back(std::move(id));
      }
    }
  }

  bool RewriteFootnote(Doc& doc, const rtf::ContextDefinition& context, const std::string& base,
                       const std::string& id) {
    const auto found = doc.spans.footnotes.find(context.offset);
    if (found == doc.spans.footnotes.end()) return false;
    const std::vector<CharSpan>& chars = found->second.chars;
    size_t first = 0;
    size_t last = chars.size();
    while (first < last && IsBlank(chars[first].c)) ++first;
    while (last > first && IsBlank(chars[last - 1].c)) --last;
    if (first == last) {
      // An empty context string: the id goes in front of the footnote's closing brace.
      if (!base.empty()) return false;
      const size_t at = chars.empty() ? kNone : chars.back().end;
      if (at == kNone) return false;
      doc.edits.push_back({at, at, id});
      return true;
    }
    if (SanitizeContext(Utf8(chars, first, last)) != base) return false;
    doc.edits.push_back({chars[first].begin, chars[last - 1].end, id});
    return true;
  }

  // The definition a jump from document d to the context string reaches: the first in its
  // own document, else the first in input order.
  const Definition* Resolve(size_t d, std::string_view context) {
    context = TrimBlanks(context);
    const auto found = definitions_.find(IdKey(SanitizeContext(context)));
    if (found == definitions_.end() || context.empty()) return nullptr;
    for (const Definition& definition : found->second) {
      if (definition.document == d) return &definition;
    }
    return &found->second.front();
  }

  // The topic of property name in the nearest ancestor of class part `owner` of document d.
  std::optional<TopicRef> Inherited(size_t d, size_t owner, const std::string& name) {
    const std::string key = IdKey(name);
    std::unordered_set<std::string> seen;
    for (size_t step = 0; step < kMaxAncestors; ++step) {
      const std::string ancestor = AncestorKey(docs_[d].unit.outline.parts[owner].ancestor);
      if (ancestor.empty() || !seen.insert(ancestor).second) return std::nullopt;
      const auto found = classes_.find(ancestor);
      if (found == classes_.end()) return std::nullopt;
      // The same unit first, then the others in input order.
      std::vector<std::pair<size_t, size_t>> candidates;
      for (const auto& c : found->second) {
        if (c.first == d) candidates.push_back(c);
      }
      for (const auto& c : found->second) {
        if (c.first != d) candidates.push_back(c);
      }
      for (const auto& [cd, cp] : candidates) {
        const auto props = docs_[cd].properties.find(cp);
        if (props == docs_[cd].properties.end()) continue;
        const auto topic = props->second.find(key);
        if (topic != props->second.end()) return TopicRef{cd, topic->second};
      }
      std::tie(d, owner) = candidates.front();
    }
    return std::nullopt;
  }

  // The "** Name" entry part that holds the hidden text at offset, or kNone.
  size_t RedeclaredAt(const Doc& doc, size_t offset) const {
    const std::vector<Part>& parts = doc.unit.outline.parts;
    auto after = std::upper_bound(doc.redeclared.begin(), doc.redeclared.end(), offset,
                                  [&](size_t at, size_t p) { return at < parts[p].begin; });
    if (after == doc.redeclared.begin()) return kNone;
    const size_t p = *(after - 1);
    return offset < parts[p].end ? p : kNone;
  }

  void LinkTopics(size_t d) {
    Doc& doc = docs_[d];
    doc.links.resize(doc.topics.size());
    for (size_t t = 0; t < doc.topics.size(); ++t) {
      for (const rtf::Link& link : doc.topics[t].links) LinkOne(d, t, link);
    }
  }

  void LinkOne(size_t d, size_t t, const rtf::Link& link) {
    Doc& doc = docs_[d];
    ProjectLink out{link.kind, link.hotspot, link.target, link.context, link.file, link.window, {}};
    if (link.kind == rtf::LinkKind::Macro) {
      doc.links[t].push_back(std::move(out));
      return;
    }
    const TargetParts parts = SplitTarget(link.target);
    const auto spans = doc.spans.hidden.find(link.offset);
    const HiddenSpans* hidden = spans == doc.spans.hidden.end() ? nullptr : &spans->second;
    if (!parts.file.empty()) {
      // Into another help file: only made valid, as that file's own context strings are.
      const std::string id = SanitizeContext(TrimBlanks(parts.context));
      if (id != parts.context && hidden != nullptr) Retarget(doc, *hidden, parts, id);
      out.target = parts.prefix + id + parts.suffix;
      out.context = id;
      doc.links[t].push_back(std::move(out));
      return;
    }
    LinkStats& stats = project_.stats;
    ++stats.jumps;
    std::optional<TopicRef> to;
    std::string id;
    const size_t entry = RedeclaredAt(doc, link.offset);
    if (entry != kNone) {
      const Part& part = doc.unit.outline.parts[entry];
      // "** Name", "** Name default 0", "** Name stored False": the property is the first word.
      std::string name = part.name.substr(3);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(std::min(name.find(' '), name.size()));
      if (part.owner != Part::kNoClass) to = Inherited(d, part.owner, name);
      if (to && !docs_[to->document].ids[to->topic].empty()) {
        id = docs_[to->document].ids[to->topic].front();
        ++stats.inherited;
      } else {
        to.reset();
      }
    } else if (const Definition* definition = Resolve(d, parts.context)) {
      to = TopicRef{definition->document, definition->topic};
      id = definition->id;
      ++(definition->document == d ? stats.within_document : stats.across_documents);
    }
    if (!to) {
      ++stats.made_plain;
      if (hidden != nullptr) MakePlain(doc, *hidden);
      return;
    }
    if (id != parts.context && hidden != nullptr) Retarget(doc, *hidden, parts, id);
    out.target = parts.prefix + id + parts.suffix;
    out.context = id;
    out.window = parts.suffix.starts_with('>') ? parts.suffix.substr(1) : link.window;
    out.to = to;
    doc.links[t].push_back(std::move(out));
  }

  // The context part of the hidden text becomes id; prefix and suffix stay.
  static void Retarget(Doc& doc, const HiddenSpans& spans, const TargetParts& parts,
                       const std::string& id) {
    const size_t first = CharCount(parts.prefix);
    const size_t last = first + CharCount(parts.context);
    if (last == first || last > spans.chars.size() ||
        Utf8(spans.chars, first, last) != parts.context) {
      return;
    }
    doc.edits.push_back({spans.chars[first].begin, spans.chars[last - 1].end, id});
  }

  // The hidden group goes (or, where the hidden text has no group of its own, its
  // characters), and the visible text loses the words that made it a hotspot.
  static void MakePlain(Doc& doc, const HiddenSpans& spans) {
    if (spans.group) {
      doc.edits.push_back({spans.group->begin, spans.group->end, {}});
    } else {
      for (const CharSpan& c : spans.chars) doc.edits.push_back({c.begin, c.end, {}});
    }
    for (const ByteRange& word : spans.hotspot_words) {
      doc.edits.push_back({word.begin, word.end, {}});
    }
  }

  LinkedDocument Finish(size_t d) {
    Doc& doc = docs_[d];
    LinkedDocument out;
    out.unit_name = doc.unit.unit_name;
    out.file_name = doc.unit.file_name;
    out.source = doc.unit.source;
    out.bytes = ApplyEdits(doc.unit.bytes, std::move(doc.edits));
    doc.unit.bytes.clear();
    doc.unit.bytes.shrink_to_fit();
    out.topics.reserve(doc.topics.size());
    for (size_t t = 0; t < doc.topics.size(); ++t) {
      rtf::Topic& topic = doc.topics[t];
      ProjectTopic p;
      p.role = doc.roles[t];
      p.ids = std::move(doc.ids[t]);
      p.title = std::move(topic.title);
      p.keywords = std::move(topic.keywords);
      p.a_keywords = std::move(topic.a_keywords);
      p.browse = std::move(topic.browse);
      p.window = std::move(topic.window);
      p.links = std::move(doc.links[t]);
      p.bitmaps = std::move(topic.bitmaps);
      p.page = topic.page;
      for (const std::string& id : p.ids) project_.index.try_emplace(IdKey(id), TopicRef{d, t});
      if (!p.browse.empty()) project_.browse_sequence.push_back({d, t});
      out.topics.push_back(std::move(p));
    }
    out.outline = std::move(doc.unit.outline);
    out.part_topic = std::move(doc.part_topic);
    return out;
  }

  std::string name_;
  std::vector<Doc> docs_;
  Project project_;
  std::unordered_set<std::string> defined_;              // id keys in use
  std::unordered_map<std::string, size_t> next_suffix_;  // base key -> first suffix to try
  std::unordered_map<std::string, std::vector<Definition>> definitions_;  // by base key
  // class key -> (document, class part) in input order
  std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> classes_;
};

}  // namespace

Project LinkProject(const std::string& name, std::vector<UnitDocument> units) {
  return Linker(name, std::move(units)).Run();
}

}  // namespace scrivet::project
