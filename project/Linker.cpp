#include "project/Linker.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "platform/ParallelFor.h"
#include "project/Contents.h"
#include "project/Names.h"
#include "rtf/LinkSink.h"
#include "rtf/Reader.h"

namespace scrivet::project {

namespace {

using Part = generator::HelpOutlinePart;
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

struct UnitScan {
  std::vector<rtf::Topic> topics;  // with the positions of their context strings and links
  std::vector<ContextName> names;  // of every # footnote, in the order of the topics
};

std::shared_ptr<UnitScan> ScanForLinking(std::string_view document) {
  auto scan = std::make_shared<UnitScan>();
  // The topics alone, read without the document model.
  scan->topics = rtf::ReadLinkTopics(document);
  for (const rtf::Topic& topic : scan->topics) {
    for (const rtf::ContextDefinition& context : topic.contexts) {
      scan->names.push_back({SanitizeContext(context.name),
                             context.name.empty() ? std::string("_") : ContextKey(context.name)});
    }
  }
  return scan;
}

void PrepareForLinking(UnitDocument& unit) {
  unit.scan = ScanForLinking(unit.bytes);
}

namespace {

struct Doc {
  UnitDocument unit;
  std::vector<rtf::Topic> topics;
  std::vector<ContextName> names;    // of the # footnotes in order
  std::vector<std::string> id_keys;  // the keys of the ids, in the same order
  LinkStats stats;                   // of its links
  std::vector<size_t> part_topic;    // first topic that starts in each outline part, or kNone
  std::vector<TopicRole> roles;
  std::vector<std::vector<std::string>> ids;  // per topic, after linking
  std::vector<Edit> edits;
  std::vector<std::vector<ProjectLink>> links;             // per topic, after linking
  std::vector<size_t> redeclared;                          // "** Name" entry parts, by place
  std::vector<std::string> ancestor_keys;                  // per part: a class part's AncestorKey
  std::vector<std::pair<std::string, size_t>> class_keys;  // (ClassKey, part) of its classes
  std::vector<std::string> suffixed;  // per # footnote: the id when not its valid form, else ""
  // class part -> property or event name key -> its first topic
  std::unordered_map<size_t, std::unordered_map<std::string, size_t>> properties;
};

// The id is Doc::ids[topic][context] of the document.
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

class Linker {
 public:
  Linker(const std::string& name, std::vector<UnitDocument> units) : name_(name) {
    docs_.resize(units.size());
    for (size_t d = 0; d < units.size(); ++d) docs_[d].unit = std::move(units[d]);
  }

  Project Run() {
    project_.name = name_;
    project_.contents_id = UniqueId(SanitizeContext(name_ + "__Project"));
    ReadAll();
    for (size_t d = 0; d < docs_.size(); ++d) ClaimIds(d);
    platform::ParallelFor(docs_.size(), [&](size_t d) { DefineIds(docs_[d]); });
    platform::ParallelFor(docs_.size(), [&](size_t d) { LinkTopics(d); });
    // The name tables are done with: freed on a thread of their own while the rest is built.
    std::thread free_tables([names = std::move(names_), classes = std::move(classes_)] {});
    project_.documents.resize(docs_.size());
    platform::ParallelFor(docs_.size(), [&](size_t d) { project_.documents[d] = Finish(d); });
    for (size_t d = 0; d < docs_.size(); ++d) Index(d);
    project_.stats.topics += 1;  // the contents topic
    BuildContents(project_);
    free_tables.join();
    return std::move(project_);
  }

 private:
  // Reads the documents on several threads; each touches only its own Doc.
  void ReadAll() {
    platform::ParallelFor(docs_.size(), [&](size_t d) {
      Doc& doc = docs_[d];
      if (!doc.unit.scan) PrepareForLinking(doc.unit);
      doc.topics = std::move(doc.unit.scan->topics);
      doc.names = std::move(doc.unit.scan->names);
      doc.unit.scan.reset();
      Register(doc);
    });
    size_t contexts = 0;
    for (size_t d = 0; d < docs_.size(); ++d) {
      Doc& doc = docs_[d];
      for (auto& [key, p] : doc.class_keys) classes_[std::move(key)].push_back({d, p});
      doc.class_keys = {};
      project_.stats.topics += doc.topics.size();
      contexts += doc.names.size();
    }
    // Every context string once, and some room for the ids made unique.
    names_.reserve(contexts + contexts / 4);
    project_.index.reserve(contexts + 1);
  }

  // What the document's outline says of its topics; touches only doc.
  static void Register(Doc& doc) {
    doc.roles.assign(doc.topics.size(), TopicRole::Other);
    const std::vector<Part>& parts = doc.unit.outline.parts;
    doc.part_topic.assign(parts.size(), kNone);
    doc.ancestor_keys.resize(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
      const Part& part = parts[p];
      if (part.kind == Part::Kind::Class) doc.ancestor_keys[p] = AncestorKey(part.ancestor);
      auto first = std::lower_bound(
          doc.topics.begin(), doc.topics.end(), part.begin,
          [](const rtf::Topic& topic, size_t offset) { return topic.offset < offset; });
      for (auto t = first; t != doc.topics.end() && t->offset < part.end; ++t) {
        const auto index = static_cast<size_t>(t - doc.topics.begin());
        if (t == first) doc.part_topic[p] = index;
        if (part.kind != Part::Kind::ListEntry) doc.roles[index] = RoleOf(part);
      }
      if (part.kind == Part::Kind::Class) doc.class_keys.emplace_back(ClassKey(part.name), p);
      if (part.kind == Part::Kind::Member && part.owner != Part::kNoClass &&
          doc.part_topic[p] != kNone &&
          (part.kind_text == "property" || part.kind_text == "event")) {
        doc.properties[part.owner].try_emplace(IdKey(part.name), doc.part_topic[p]);
      }
      if (part.kind == Part::Kind::ListEntry && part.name.starts_with("** ")) {
        doc.redeclared.push_back(p);
      }
    }
  }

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
  // defined before keeps its valid form, a later one takes a suffix (kept in doc.suffixed).
  void ClaimIds(size_t d) {
    Doc& doc = docs_[d];
    doc.suffixed.resize(doc.names.size());
    size_t n = 0;
    for (size_t t = 0; t < doc.topics.size(); ++t) {
      const size_t contexts = doc.topics[t].contexts.size();
      for (size_t k = 0; k < contexts; ++k, ++n) {
        ContextName& names = doc.names[n];
        Name& name = names_[names.key];
        if (name.taken || names.base.empty())
          doc.suffixed[n] = Unique(names.base, name);
        else
          name.taken = true;
        name.Define({d, t, k});
      }
    }
  }

  // The ids claimed for the document into its topics and footnotes; touches only doc.
  static void DefineIds(Doc& doc) {
    doc.ids.resize(doc.topics.size());
    doc.id_keys.reserve(doc.names.size());
    size_t n = 0;
    for (size_t t = 0; t < doc.topics.size(); ++t) {
      doc.ids[t].reserve(doc.topics[t].contexts.size());
      for (const rtf::ContextDefinition& context : doc.topics[t].contexts) {
        ContextName& names = doc.names[n];
        // A context string not defined before keeps its valid form, whose key is known.
        bool keyed = doc.suffixed[n].empty();
        std::string id = keyed ? std::move(names.base) : std::move(doc.suffixed[n]);
        if (id != context.name && !RewriteFootnote(doc, context, id)) {
          id = context.name;
          keyed = false;
        }
        doc.id_keys.push_back(keyed ? std::move(names.key) : IdKey(id));
        doc.ids[t].push_back(std::move(id));
        ++n;
      }
    }
    doc.suffixed = {};
  }

  // The context string's bytes in the footnote become id.
  static bool RewriteFootnote(Doc& doc, const rtf::ContextDefinition& context,
                              const std::string& id) {
    if (context.name.empty() || context.range.empty()) return false;
    doc.edits.push_back({context.range.begin, context.range.end, id});
    return true;
  }

  // The definition a jump from document d to the context string reaches: the first in its
  // own document, else the first in input order.
  const Definition* Resolve(size_t d, std::string_view context) {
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
  std::optional<TopicRef> Inherited(size_t d, size_t owner, const std::string& name) {
    const std::string key = IdKey(name);
    std::vector<const std::string*> seen;  // the ancestors followed so far (a loop ends it)
    for (size_t step = 0; step < kMaxAncestors; ++step) {
      const std::string& ancestor = docs_[d].ancestor_keys[owner];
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
          const auto props = docs_[cd].properties.find(cp);
          if (props == docs_[cd].properties.end()) continue;
          const auto topic = props->second.find(key);
          if (topic != props->second.end()) return TopicRef{cd, topic->second};
        }
      }
      std::tie(d, owner) = *first;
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
      doc.links[t].reserve(doc.topics[t].links.size());
      for (rtf::Link& link : doc.topics[t].links) LinkOne(d, t, link);
    }
  }

  void LinkOne(size_t d, size_t t, rtf::Link& link) {
    Doc& doc = docs_[d];
    std::vector<ProjectLink>& links = doc.links[t];
    auto keep = [&](std::string target, std::string context, std::optional<TopicRef> to) {
      links.push_back({link.kind, std::move(link.hotspot), std::move(target), std::move(context),
                       std::move(link.file), std::move(link.window), to});
    };
    if (link.kind == rtf::LinkKind::Macro) {
      keep(std::move(link.target), std::move(link.context), std::nullopt);
      return;
    }
    const TargetParts parts = SplitTarget(link.target);
    if (!parts.file.empty()) {
      // Into another help file: only made valid, as that file's own context strings are.
      std::string id = SanitizeContext(TrimBlanks(parts.context));
      if (id != parts.context) Retarget(doc, link, parts, id);
      std::string target = std::string(parts.prefix) + id + std::string(parts.suffix);
      keep(std::move(target), std::move(id), std::nullopt);
      return;
    }
    LinkStats& stats = doc.stats;
    ++stats.jumps;
    std::optional<TopicRef> to;
    const std::string* id = nullptr;
    const size_t entry = RedeclaredAt(doc, link.offset);
    if (entry != kNone) {
      const Part& part = doc.unit.outline.parts[entry];
      // "** Name", "** Name default 0", "** Name stored False": the property is the first word.
      std::string name = part.name.substr(3);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(std::min(name.find(' '), name.size()));
      if (part.owner != Part::kNoClass) to = Inherited(d, part.owner, name);
      if (to && !docs_[to->document].ids[to->topic].empty()) {
        id = &docs_[to->document].ids[to->topic].front();
        ++stats.inherited;
      } else {
        to.reset();
      }
    } else if (const Definition* definition = Resolve(d, parts.context)) {
      to = TopicRef{definition->document, definition->topic};
      id = &docs_[to->document].ids[to->topic][definition->context];
      ++(definition->document == d ? stats.within_document : stats.across_documents);
    }
    if (!to) {
      ++stats.made_plain;
      MakePlain(doc, link);
      return;
    }
    if (*id != parts.context) Retarget(doc, link, parts, *id);
    if (parts.suffix.starts_with('>')) link.window = std::string(parts.suffix.substr(1));
    std::string target = std::string(parts.prefix) + *id + std::string(parts.suffix);
    keep(std::move(target), *id, to);
  }

  // The context part of the hidden text becomes id; prefix and suffix stay.
  static void Retarget(Doc& doc, const rtf::Link& link, const TargetParts& parts,
                       const std::string& id) {
    const size_t first = parts.prefix.size();
    const rtf::SourceRange bytes = link.target_origin.Map(first, first + parts.context.size());
    if (!bytes.empty()) doc.edits.push_back({bytes.begin, bytes.end, id});
  }

  // The hidden groups go (or, where the hidden text has no group of its own, its bytes), and
  // the visible text loses the words that made it a hotspot.
  static void MakePlain(Doc& doc, const rtf::Link& link) {
    if (link.hidden_groups.empty()) {
      doc.edits.push_back({link.target_range.begin, link.target_range.end, {}});
    }
    for (const rtf::SourceRange& group : link.hidden_groups) {
      doc.edits.push_back({group.begin, group.end, {}});
    }
    for (const rtf::SourceRange& word : link.hotspot_words) {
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
      out.topics.push_back(std::move(p));
    }
    out.outline = std::move(doc.unit.outline);
    out.part_topic = std::move(doc.part_topic);
    // What is left of the reading goes here, on the worker, not at the end of the run.
    doc.topics = {};
    doc.names = {};
    doc.links = {};
    doc.ids = {};
    doc.properties = {};
    doc.ancestor_keys = {};
    return out;
  }

  // The document's ids into the project's index, its links into the counts.
  void Index(size_t d) {
    const std::vector<ProjectTopic>& topics = project_.documents[d].topics;
    size_t n = 0;
    for (size_t t = 0; t < topics.size(); ++t) {
      for (size_t k = 0; k < topics[t].ids.size(); ++k) {
        project_.index.try_emplace(std::move(docs_[d].id_keys[n++]), TopicRef{d, t});
      }
      if (!topics[t].browse.empty()) project_.browse_sequence.push_back({d, t});
    }
    const LinkStats& s = docs_[d].stats;
    LinkStats& total = project_.stats;
    total.jumps += s.jumps;
    total.within_document += s.within_document;
    total.across_documents += s.across_documents;
    total.inherited += s.inherited;
    total.made_plain += s.made_plain;
  }

  std::string name_;
  std::vector<Doc> docs_;
  Project project_;
  std::unordered_map<std::string, Name> names_;  // by key
  // class key -> (document, class part) in input order
  std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> classes_;
};

}  // namespace

Project LinkProject(const std::string& name, std::vector<UnitDocument> units) {
  return Linker(name, std::move(units)).Run();
}

}  // namespace scrivet::project
