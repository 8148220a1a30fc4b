#include "project/Linker.h"

#include <algorithm>
#include <iterator>
#include <thread>
#include <unordered_map>

#include "platform/ParallelFor.h"
#include "project/Contents.h"
#include "project/Names.h"
#include "rtf/Reader.h"

namespace scrivet::project {

namespace {

using Part = generator::HelpOutlinePart;
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kMaxAncestors = 1000;  // a chain longer than this is a loop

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

}  // namespace

// A # context string in its valid form and its key, worked out on the worker.
struct ContextName {
  std::string base;
  std::string key;
};

// What the document's outline says of its topics.
struct Registered {
  bool done = false;
  std::vector<size_t> part_topic;  // first topic that starts in each outline part, or kNone
  std::vector<TopicRole> roles;
  std::vector<size_t> redeclared;                          // "** Name" entry parts, by place
  std::vector<std::string> ancestor_keys;                  // per part: a class part's AncestorKey
  std::vector<std::pair<std::string, size_t>> class_keys;  // (ClassKey, part) of its classes
  // class part -> property or event name key -> its first topic
  std::unordered_map<size_t, std::unordered_map<std::string, size_t>> properties;
};

struct UnitScan {
  std::vector<rtf::Topic> topics;  // with the positions of their context strings and links
  std::vector<ContextName> names;  // of every # footnote, in the order of the topics
  Registered registered;           // by ReadForLinking
};

std::shared_ptr<UnitScan> ScanForLinking(std::string_view document) {
  auto scan = std::make_shared<UnitScan>();
  // Page by page: only the topics are kept, not the document model.
  size_t page = 0;
  // Lean with positions: the topics and the places of their context strings and targets,
  // without the text that belongs to neither.
  rtf::ReadDocument(
      document,
      [&](rtf::Page&& p) {
        std::optional<rtf::Topic> topic = rtf::ReadTopic(p, page++);
        if (topic) scan->topics.push_back(std::move(*topic));
      },
      rtf::ReadMode::LeanWithPositions);
  for (const rtf::Topic& topic : scan->topics) {
    for (const rtf::ContextDefinition& context : topic.contexts) {
      scan->names.push_back({SanitizeContext(context.name),
                             context.name.empty() ? std::string("_") : ContextKey(context.name)});
    }
  }
  return scan;
}

namespace {

// What the document's outline says of its topics; touches only its arguments.
void Register(const std::vector<rtf::Topic>& topics, const generator::HelpOutline& outline,
              Registered& out) {
  out.done = true;
  out.roles.assign(topics.size(), TopicRole::Other);
  const std::vector<Part>& parts = outline.parts;
  out.part_topic.assign(parts.size(), kNone);
  out.ancestor_keys.resize(parts.size());
  for (size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    if (part.kind == Part::Kind::Class) out.ancestor_keys[p] = AncestorKey(part.ancestor);
    auto first = std::lower_bound(
        topics.begin(), topics.end(), part.begin,
        [](const rtf::Topic& topic, size_t offset) { return topic.offset < offset; });
    for (auto t = first; t != topics.end() && t->offset < part.end; ++t) {
      const auto index = static_cast<size_t>(t - topics.begin());
      if (t == first) out.part_topic[p] = index;
      if (part.kind != Part::Kind::ListEntry) out.roles[index] = RoleOf(part);
    }
    if (part.kind == Part::Kind::Class) out.class_keys.emplace_back(ClassKey(part.name), p);
    if (part.kind == Part::Kind::Member && part.owner != Part::kNoClass &&
        out.part_topic[p] != kNone && (part.kind_text == "property" || part.kind_text == "event")) {
      out.properties[part.owner].try_emplace(IdKey(part.name), out.part_topic[p]);
    }
    if (part.kind == Part::Kind::ListEntry && part.name.starts_with("** ")) {
      out.redeclared.push_back(p);
    }
  }
}

}  // namespace

std::shared_ptr<UnitScan> ReadForLinking(std::string_view document,
                                         const generator::HelpOutline& outline) {
  std::shared_ptr<UnitScan> scan = ScanForLinking(document);
  Register(scan->topics, outline, scan->registered);
  return scan;
}

void PrepareForLinking(UnitDocument& unit) {
  unit.scan = ReadForLinking(unit.bytes, unit.outline);
}

namespace {

// What linking keeps of a document between its adding and the end.
struct Doc {
  std::vector<rtf::Topic> topics;  // for their links
  Registered registered;
  std::vector<Edit> edits;  // of its # footnotes, by place
};

// The id is the one of context `context` of topic `topic` of document `document`.
struct Definition {
  size_t document = 0;
  size_t topic = 0;
  size_t context = 0;
};

// A context string's key in the project: whether an id with this key is taken, the first
// suffix to try for the next definition of it, and its definitions in input order (the first
// held in place: most context strings have one).
struct Name {
  bool taken = false;
  size_t next_suffix = 2;
  bool defined = false;
  Definition first;
  std::vector<Definition> later;

  void Define(const Definition& definition) {
    if (!defined) {
      first = definition;
      defined = true;
    } else {
      later.push_back(definition);
    }
  }
};

// The links of some topics of one document, resolved on one thread.
struct LinkWork {
  size_t document = 0;
  size_t first_topic = 0;
  size_t end_topic = 0;
  size_t links = 0;
  std::vector<Edit> edits;
  LinkStats stats;
};

// Topics are resolved in pieces of about this many links, so a large document is spread over
// several threads.
constexpr size_t kLinksPerWork = 4096;

}  // namespace

class ProjectLinker::State {
 public:
  explicit State(const std::string& name) {
    project_.name = name;
    project_.contents_id = UniqueId(SanitizeContext(name + "__Project"));
  }

  void Add(UnitDocument unit) {
    if (!unit.scan || !unit.scan->registered.done) PrepareForLinking(unit);
    const size_t d = docs_.size();
    UnitScan& scan = *unit.scan;
    Doc& doc = docs_.emplace_back();
    doc.topics = std::move(scan.topics);
    doc.registered = std::move(scan.registered);
    LinkedDocument& out = project_.documents.emplace_back();
    out.unit_name = std::move(unit.unit_name);
    out.file_name = std::move(unit.file_name);
    out.source = std::move(unit.source);
    out.generated = std::move(unit.bytes);
    out.outline = std::move(unit.outline);
    out.part_topic = std::move(doc.registered.part_topic);
    for (auto& [key, p] : doc.registered.class_keys) classes_[std::move(key)].push_back({d, p});
    doc.registered.class_keys = {};
    project_.stats.topics += doc.topics.size();
    ClaimIds(d, scan.names);
    unit.scan.reset();
  }

  Project Finish() {
    std::vector<LinkWork> work = SplitLinkWork();
    platform::ParallelFor(work.size(), [&](size_t w) { LinkTopics(work[w]); });
    // The name tables are done with: freed on a thread of their own while the rest is built.
    std::thread free_tables([names = std::move(names_), classes = std::move(classes_)] {});
    std::vector<std::vector<LinkWork*>> by_document(docs_.size());
    for (LinkWork& w : work) by_document[w.document].push_back(&w);
    platform::ParallelFor(docs_.size(), [&](size_t i) {
      const size_t d = largest_first_[i];
      JoinEdits(d, by_document[d]);
      docs_[d] = {};  // what is left of the reading goes here, on all cores
    });
    for (const LinkWork& w : work) Count(w.stats);
    project_.stats.topics += 1;  // the contents topic
    BuildContents(project_);
    free_tables.join();
    return std::move(project_);
  }

 private:
  // The id for a context string whose valid form is base and whose key entry is `name`:
  // base itself unless the project defines it already, else with the smallest free suffix
  // "_2", "_3", ...
  std::string Unique(std::string base, Name& name) {
    if (base.empty()) base = "_";
    if (!name.taken) {
      name.taken = true;
      return base;
    }
    for (size_t n = name.next_suffix;; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      std::string id = base.substr(0, kMaxContextLength - suffix.size()) + suffix;
      Name& other = names_[IdKey(id)];
      if (!other.taken) {
        other.taken = true;
        name.next_suffix = n + 1;
        ++project_.stats.ids_made_unique;
        return id;
      }
    }
  }

  std::string UniqueId(const std::string& base) { return Unique(base, names_[IdKey(base)]); }

  // The project's ids of the document's # footnotes, in input order: a context string not
  // defined before keeps its valid form, a later one takes a suffix; the footnotes whose
  // context string changes are edited.
  void ClaimIds(size_t d, std::vector<ContextName>& names) {
    Doc& doc = docs_[d];
    std::vector<ProjectTopic>& topics = project_.documents[d].topics;
    topics.resize(doc.topics.size());
    size_t n = 0;
    for (size_t t = 0; t < doc.topics.size(); ++t) {
      rtf::Topic& topic = doc.topics[t];
      ProjectTopic& out = topics[t];
      out.role = doc.registered.roles[t];
      out.title = std::move(topic.title);
      out.browse = std::move(topic.browse);
      out.page = topic.page;
      out.ids.reserve(topic.contexts.size());
      for (size_t k = 0; k < topic.contexts.size(); ++k, ++n) {
        const rtf::ContextDefinition& context = topic.contexts[k];
        ContextName& valid = names[n];
        Name& name = names_.try_emplace(std::move(valid.key)).first->second;
        std::string id;
        if (name.taken || valid.base.empty()) {
          id = Unique(std::move(valid.base), name);
        } else {
          name.taken = true;
          id = std::move(valid.base);
        }
        name.Define({d, t, k});
        if (id != context.name) {
          if (context.name.empty() || context.range.empty()) {
            id = context.name;
          } else {
            doc.edits.push_back({context.range.begin, context.range.end, id});
          }
        }
        out.ids.push_back(std::move(id));
      }
    }
    doc.registered.roles = {};
  }

  // The links of every document in pieces, the largest documents first.
  std::vector<LinkWork> SplitLinkWork() {
    largest_first_.resize(docs_.size());
    for (size_t d = 0; d < docs_.size(); ++d) largest_first_[d] = d;
    std::stable_sort(largest_first_.begin(), largest_first_.end(), [&](size_t a, size_t b) {
      return project_.documents[a].generated.size() > project_.documents[b].generated.size();
    });
    std::vector<LinkWork> work;
    for (const size_t d : largest_first_) {
      const std::vector<rtf::Topic>& topics = docs_[d].topics;
      for (size_t t = 0; t < topics.size(); ++t) {
        if (t == 0 || work.back().links >= kLinksPerWork) {
          work.push_back({});
          work.back().document = d;
          work.back().first_topic = t;
        }
        work.back().end_topic = t + 1;
        work.back().links += topics[t].links.size();
      }
    }
    return work;
  }

  void LinkTopics(LinkWork& work) {
    const Doc& doc = docs_[work.document];
    for (size_t t = work.first_topic; t < work.end_topic; ++t) {
      for (const rtf::Link& link : doc.topics[t].links) LinkOne(work, link);
    }
  }

  // The definition a jump from document d to the context string reaches: the first in its
  // own document, else the first in input order.
  const Definition* Resolve(size_t d, std::string_view context) const {
    context = TrimBlanks(context);
    const auto found = names_.find(ContextKey(context));
    if (found == names_.end() || context.empty() || !found->second.defined) return nullptr;
    const Name& name = found->second;
    if (name.first.document == d) return &name.first;
    for (const Definition& definition : name.later) {
      if (definition.document == d) return &definition;
    }
    return &name.first;
  }

  // The topic of property name in the nearest ancestor of class part `owner` of document d.
  std::optional<TopicRef> Inherited(size_t d, size_t owner, const std::string& name) const {
    const std::string key = IdKey(name);
    std::vector<const std::string*> seen;  // the ancestors followed so far (a loop ends it)
    for (size_t step = 0; step < kMaxAncestors; ++step) {
      const std::string& ancestor = docs_[d].registered.ancestor_keys[owner];
      if (ancestor.empty() || std::any_of(seen.begin(), seen.end(),
                                          [&](const std::string* a) { return *a == ancestor; })) {
        return std::nullopt;
      }
      seen.push_back(&ancestor);
      const auto found = classes_.find(ancestor);
      if (found == classes_.end()) return std::nullopt;
      // The same unit first, then the others in input order; the first of them is followed on.
      std::optional<std::pair<size_t, size_t>> first;
      for (const bool same : {true, false}) {
        for (const auto& [cd, cp] : found->second) {
          if ((cd == d) != same) continue;
          if (!first) first = {cd, cp};
          const auto& properties = docs_[cd].registered.properties;
          const auto props = properties.find(cp);
          if (props == properties.end()) continue;
          const auto topic = props->second.find(key);
          if (topic != props->second.end()) return TopicRef{cd, topic->second};
        }
      }
      std::tie(d, owner) = *first;
    }
    return std::nullopt;
  }

  // The "** Name" entry part that holds the hidden text at offset, or kNone.
  size_t RedeclaredAt(size_t d, size_t offset) const {
    const std::vector<Part>& parts = project_.documents[d].outline.parts;
    const std::vector<size_t>& redeclared = docs_[d].registered.redeclared;
    auto after = std::upper_bound(redeclared.begin(), redeclared.end(), offset,
                                  [&](size_t at, size_t p) { return at < parts[p].begin; });
    if (after == redeclared.begin()) return kNone;
    const size_t p = *(after - 1);
    return offset < parts[p].end ? p : kNone;
  }

  const std::vector<std::string>& IdsOf(TopicRef ref) const {
    return project_.documents[ref.document].topics[ref.topic].ids;
  }

  void LinkOne(LinkWork& work, const rtf::Link& link) const {
    if (link.kind == rtf::LinkKind::Macro) return;
    const size_t d = work.document;
    const TargetParts parts = SplitTarget(link.target);
    if (!parts.file.empty()) {
      // Into another help file: only made valid, as that file's own context strings are.
      const std::string id = SanitizeContext(TrimBlanks(parts.context));
      if (id != parts.context) Retarget(work, link, parts, id);
      return;
    }
    LinkStats& stats = work.stats;
    ++stats.jumps;
    std::optional<TopicRef> to;
    const std::string* id = nullptr;
    const size_t entry = RedeclaredAt(d, link.offset);
    if (entry != kNone) {
      const Part& part = project_.documents[d].outline.parts[entry];
      // "** Name", "** Name default 0", "** Name stored False": the property is the first word.
      std::string name = part.name.substr(3);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(std::min(name.find(' '), name.size()));
      if (part.owner != Part::kNoClass) to = Inherited(d, part.owner, name);
      if (to && !IdsOf(*to).empty()) {
        id = &IdsOf(*to).front();
        ++stats.inherited;
      } else {
        to.reset();
      }
    } else if (const Definition* definition = Resolve(d, parts.context)) {
      to = TopicRef{definition->document, definition->topic};
      id = &IdsOf(*to)[definition->context];
      ++(definition->document == d ? stats.within_document : stats.across_documents);
    }
    if (!to) {
      ++stats.made_plain;
      MakePlain(work, link);
      return;
    }
    if (*id != parts.context) Retarget(work, link, parts, *id);
  }

  // The context part of the hidden text becomes id; prefix and suffix stay.
  static void Retarget(LinkWork& work, const rtf::Link& link, const TargetParts& parts,
                       const std::string& id) {
    const size_t first = parts.prefix.size();
    const rtf::SourceRange bytes = link.target_origin.Map(first, first + parts.context.size());
    if (!bytes.empty()) work.edits.push_back({bytes.begin, bytes.end, id});
  }

  // The hidden groups go (or, where the hidden text has no group of its own, its bytes), and
  // the visible text loses the words that made it a hotspot.
  static void MakePlain(LinkWork& work, const rtf::Link& link) {
    if (link.hidden_groups.empty()) {
      work.edits.push_back({link.target_range.begin, link.target_range.end, {}});
    }
    for (const rtf::SourceRange& group : link.hidden_groups) {
      work.edits.push_back({group.begin, group.end, {}});
    }
    for (const rtf::SourceRange& word : link.hotspot_words) {
      work.edits.push_back({word.begin, word.end, {}});
    }
  }

  // The document's edits by place: its footnotes' and its links' (the pieces of work of the
  // document in topic order), an edit that would overlap an earlier one left out.
  void JoinEdits(size_t d, const std::vector<LinkWork*>& work) {
    std::vector<Edit> edits = std::move(docs_[d].edits);
    for (LinkWork* w : work) {
      std::move(w->edits.begin(), w->edits.end(), std::back_inserter(edits));
      w->edits = {};
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    const size_t size = project_.documents[d].generated.size();
    std::vector<Edit>& out = project_.documents[d].edits;
    out.reserve(edits.size());
    size_t pos = 0;
    for (Edit& edit : edits) {
      if (edit.begin < pos || edit.end > size) continue;  // overlapping: never made
      pos = edit.end;
      out.push_back(std::move(edit));
    }
  }

  void Count(const LinkStats& s) {
    LinkStats& total = project_.stats;
    total.jumps += s.jumps;
    total.within_document += s.within_document;
    total.across_documents += s.across_documents;
    total.inherited += s.inherited;
    total.made_plain += s.made_plain;
  }

  std::vector<Doc> docs_;
  std::vector<size_t> largest_first_;  // document indices by decreasing size
  Project project_;
  std::unordered_map<std::string, Name> names_;  // by key
  // class key -> (document, class part) in input order
  std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> classes_;
};

ProjectLinker::ProjectLinker(const std::string& name) : state_(std::make_unique<State>(name)) {}

ProjectLinker::~ProjectLinker() = default;

void ProjectLinker::Add(UnitDocument unit) {
  state_->Add(std::move(unit));
}

Project ProjectLinker::Finish() {
  return state_->Finish();
}

Project LinkProject(const std::string& name, std::vector<UnitDocument> units) {
  platform::ParallelFor(units.size(), [&](size_t u) {
    if (!units[u].scan) PrepareForLinking(units[u]);
  });
  ProjectLinker linker(name);
  for (UnitDocument& unit : units) linker.Add(std::move(unit));
  return linker.Finish();
}

}  // namespace scrivet::project
