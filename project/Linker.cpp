#include "project/Linker.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <thread>
#include <unordered_map>

#include "generator/Template_Fill.h"
#include "platform/ParallelFor.h"
#include "project/AKeywords.h"
#include "project/Contents.h"
#include "project/Hierarchy.h"
#include "project/KeyTable.h"
#include "project/LinkReading.h"
#include "project/Names.h"
#include "rtf/ContextHash.h"
#include "rtf/LinkSink.h"
#include "rtf/Links.h"
#include "rtf/Reader.h"

namespace scrivet::project {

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

std::shared_ptr<UnitScan> ReadForLinking(std::string_view document,
                                         const generator::HelpOutline& outline) {
  std::shared_ptr<UnitScan> scan = ScanForLinking(document);
  TakeReading(*scan, outline, document);
  return scan;
}

void PrepareForLinking(UnitDocument& unit) {
  unit.scan = ReadForLinking(unit.bytes, unit.outline);
}

namespace {

constexpr size_t kMaxAncestors = 1000;  // a chain longer than this is a loop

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

// The context hashes of the ids taken: an open table of 64-bit slots (0 empty, else the hash
// with bit 32 set), for the hundreds of thousands of ids claimed one by one on one thread.
class HashSet {
 public:
  // Adds hash; false when it is there already.
  bool Insert(std::uint32_t hash) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    const std::uint64_t value = hash | (std::uint64_t{1} << 32);
    for (size_t s = Slot(hash);; s = (s + 1) & (slots_.size() - 1)) {
      if (slots_[s] == value) return false;
      if (slots_[s] == 0) {
        slots_[s] = value;
        ++size_;
        return true;
      }
    }
  }

 private:
  size_t Slot(std::uint32_t hash) const {
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
  }
  void Grow() {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 4096 : 2 * old.size(), 0);
    for (const std::uint64_t value : old) {
      if (value == 0) continue;
      size_t s = Slot(static_cast<std::uint32_t>(value));
      while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
      slots_[s] = value;
    }
  }

  std::vector<std::uint64_t> slots_;  // a power of two of them, at most half in use
  size_t size_ = 0;
};

// Some links of one document, resolved on one thread.
struct LinkWork {
  size_t document = 0;
  size_t first = 0;
  size_t end = 0;
  std::vector<Edit> edits;
  LinkStats stats;
};

// Links are resolved in pieces of this many, so a large document is spread over several
// threads.
constexpr size_t kLinksPerWork = 4096;

}  // namespace

class ProjectLinker::State {
 public:
  explicit State(const std::string& name) {
    project_.name = name;
    project_.contents_id = UniqueId(SanitizeContext(name + "__Project"));
    project_.hierarchy_id = UniqueId(SanitizeContext(name + "__Hierarchy"));
  }

  void Add(UnitDocument unit) {
    if (!unit.scan || !unit.scan->reading.done) PrepareForLinking(unit);
    const size_t d = docs_.size();
    LinkReading& doc = docs_.emplace_back(std::move(unit.scan->reading));
    unit.scan.reset();
    LinkedDocument& out = project_.documents.emplace_back();
    out.unit_name = std::move(unit.unit_name);
    out.file_name = std::move(unit.file_name);
    out.source = std::move(unit.source);
    out.generated = std::move(unit.bytes);
    out.topics = std::move(doc.topics);
    unit_keys_.push_back(IdKey(out.unit_name));
    for (auto& [key, p] : doc.class_keys) classes_[std::move(key)].push_back({d, p});
    for (auto& [key, p] : doc.type_keys) types_[std::move(key)].push_back({d, p});
    doc.class_keys = {};
    doc.type_keys = {};
    project_.stats.topics += out.topics.size();
    project_.stats.lists_left_out += doc.lists_left_out;
    ClaimIds(d);
    project_.stats.a_keywords_made_unique += a_keywords_.Claim(doc);
  }

  Project Finish() {
    std::vector<LinkWork> work = SplitLinkWork();
    platform::ParallelFor(work.size(), [&](size_t w) { LinkSome(work[w]); });
    BuildHierarchy();
    // The name tables are done with: freed on a thread of their own while the rest is built.
    std::jthread free_tables([names = std::move(names_), classes = std::move(classes_),
                              types = std::move(types_), hashes = std::move(hashes_),
                              a_keywords = std::move(a_keywords_)] {});
    std::vector<std::vector<LinkWork*>> by_document(docs_.size());
    for (LinkWork& w : work) by_document[w.document].push_back(&w);
    std::vector<std::vector<ContentsLine>> plans(docs_.size());
    platform::ParallelFor(docs_.size(), [&](size_t i) {
      const size_t d = largest_first_[i];
      JoinEdits(d, by_document[d]);
      plans[d] = std::move(docs_[d].contents);
      docs_[d] = {};
    });
    for (const LinkWork& w : work) Count(w.stats);
    project_.stats.topics += project_.hierarchy.empty() ? 1 : 2;  // the contents document's
    BuildContents(project_, plans);
    free_tables.join();
    return std::move(project_);
  }

 private:
  // The id for a context string whose valid form is base and whose key entry is `name`:
  // base itself unless the project defines it already, else with the smallest free suffix
  // "_2", "_3", ...
  std::string Unique(std::string base, Name& name) {
    if (base.empty()) base = "_";
    if (!name.taken && TakeHash(base)) {
      name.taken = true;
      return base;
    }
    for (size_t n = name.next_suffix;; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      std::string id = base.substr(0, kMaxContextLength - suffix.size()) + suffix;
      Name& other = names_[IdKey(id)];
      if (!other.taken && TakeHash(id)) {
        other.taken = true;
        name.next_suffix = n + 1;
        ++project_.stats.ids_made_unique;
        return id;
      }
    }
  }

  // The help compiler keeps a hash of each context string and rejects two different strings
  // with one hash: id's hash is claimed for it unless an earlier id has it (false). An id that
  // is taken already is never asked about, so a claimed hash is always another string's.
  bool TakeHash(std::string_view id) { return hashes_.Insert(rtf::ContextHash(id)); }

  std::string UniqueId(const std::string& base) { return Unique(base, names_[IdKey(base)]); }

  // The project's ids of the document's # footnotes, in input order: a context string not
  // defined before keeps its valid form (already in place), a later one takes a suffix.
  void ClaimIds(size_t d) {
    LinkReading& doc = docs_[d];
    std::vector<ProjectTopic>& topics = project_.documents[d].topics;
    const std::string_view text = doc.text;
    for (const Footnote& footnote : doc.footnotes) {
      Name& name = names_[text.substr(footnote.key, footnote.key_size)];
      if (name.taken || footnote.base_size == 0 ||
          !TakeHash(text.substr(footnote.base, footnote.base_size))) {
        std::string id = Unique(std::string(text.substr(footnote.base, footnote.base_size)), name);
        if (footnote.rewritable) Rewrite(doc, footnote, topics[footnote.topic].ids, id);
      } else {
        name.taken = true;
      }
      name.Define({d, footnote.topic, footnote.index});
    }
    doc.footnotes = {};
  }

  // The footnote's context string becomes id, suffixed.
  static void Rewrite(LinkReading& doc, const Footnote& footnote, std::vector<std::string>& ids,
                      std::string id) {
    std::string& own = ids[footnote.index];  // the valid form, which the footnote may hold
    if (footnote.edit != kNoPlace) {
      doc.fixed[footnote.edit].text = id;
    } else if (id != own) {
      doc.fixed.push_back({footnote.range.begin, footnote.range.end, id});
    }
    own = std::move(id);
  }

  // The links of every document in pieces, the largest documents first.
  std::vector<LinkWork> SplitLinkWork() {
    largest_first_ = LargestFirst(project_.documents);
    std::vector<LinkWork> work;
    for (const size_t d : largest_first_) {
      // The links, then the type names.
      const size_t links = docs_[d].links.size() + docs_[d].type_links.size();
      for (size_t first = 0; first < links; first += kLinksPerWork) {
        LinkWork& w = work.emplace_back();
        w.document = d;
        w.first = first;
        w.end = std::min(links, first + kLinksPerWork);
      }
    }
    return work;
  }

  void LinkSome(LinkWork& work) const {
    const LinkReading& doc = docs_[work.document];
    for (size_t l = work.first; l < work.end; ++l) {
      if (l < doc.links.size()) {
        LinkOne(work, doc, doc.links[l]);
      } else {
        LinkType(work, doc, doc.type_links[l - doc.links.size()]);
      }
    }
  }

  // The definition a jump from document d with this context key reaches: the first in its own
  // document, else the first in input order.
  const Definition* Resolve(size_t d, std::string_view key) const {
    if (key.empty()) return nullptr;
    const Name* found = names_.Find(key);
    if (found == nullptr || !found->defined) return nullptr;
    const Name& name = *found;
    if (name.first.document == d) return &name.first;
    for (const Definition& definition : name.later) {
      if (definition.document == d) return &definition;
    }
    return &name.first;
  }

  // The topic of the property with this key in the nearest ancestor of class part `owner` of
  // document d.
  std::optional<TopicRef> Inherited(size_t d, size_t owner, const std::string& key) const {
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
          const auto& properties = docs_[cd].properties;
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

  // The class (document, class part) with this ClassKey that a name qualified by `unit` (an
  // IdKey, or empty) names from document d: in the unit the qualifier names, else in document
  // d, else the first in input order. Only classes with a topic that has an id count. From
  // `table` (classes_, or types_ for the type topics).
  using PartTable = std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>>;
  std::optional<std::pair<size_t, size_t>> FindClass(size_t d, const std::string& key,
                                                     const std::string& unit,
                                                     const PartTable& table) const {
    const auto found = table.find(key);
    if (found == table.end()) return std::nullopt;
    const auto in_place = [&](size_t cd, int pass) {
      if (pass == 1) return cd == d;
      if (pass == 2) return true;
      // An outer type may follow the unit: "Lib.Units.TOuter" names unit Lib.Units.
      const std::string& own = unit_keys_[cd];
      return !unit.empty() && !own.empty() &&
             (unit == own || (unit.starts_with(own) && unit[own.size()] == '.'));
    };
    for (int pass = 0; pass < 3; ++pass) {
      for (const auto& [cd, cp] : found->second) {
        if (in_place(cd, pass) && ClassTopic(cd, cp)) return std::pair{cd, cp};
      }
    }
    return std::nullopt;
  }

  // The topic of class part p of document d, if it has one with an id.
  std::optional<TopicRef> ClassTopic(size_t d, size_t p) const {
    const auto topic = docs_[d].class_topics.find(p);
    if (topic == docs_[d].class_topics.end() || IdsOf({d, topic->second}).empty()) return {};
    return TopicRef{d, topic->second};
  }

  // The topic of the class, else of the type topic, that a type link names.
  std::optional<TopicRef> TypeTopic(size_t d, const TypeLinkSpot& type) const {
    auto found = FindClass(d, type.key, type.unit, classes_);
    if (!found) found = FindClass(d, type.key, type.unit, types_);
    if (!found) return std::nullopt;
    return ClassTopic(found->first, found->second);
  }

  // Every class of the project under the class it derives from, found as its ancestor's name
  // is (FindClass).
  void BuildHierarchy() {
    std::vector<std::pair<size_t, size_t>> classes;  // (document, part) in input order
    for (const auto& [key, parts] : classes_) {
      for (const auto& [d, p] : parts) {
        if (ClassTopic(d, p) && !docs_[d].no_ancestry.contains(p)) classes.emplace_back(d, p);
      }
    }
    std::sort(classes.begin(), classes.end());
    std::map<std::pair<size_t, size_t>, size_t> node_of;
    for (size_t i = 0; i < classes.size(); ++i) node_of.emplace(classes[i], i);
    std::vector<ClassNode> nodes(classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
      const auto [d, p] = classes[i];
      nodes[i].topic = *ClassTopic(d, p);
      const ProjectTopic& topic = project_.Topic(nodes[i].topic);
      nodes[i].id = topic.ids.front();
      nodes[i].title = topic.title.empty() ? nodes[i].id : topic.title;
      const auto parent =
          FindClass(d, docs_[d].ancestor_keys[p], docs_[d].ancestor_units[p], classes_);
      if (parent && node_of.contains(*parent)) nodes[i].parent = node_of.at(*parent);
    }
    project_.hierarchy = OrderHierarchy(nodes);
  }

  const std::vector<std::string>& IdsOf(TopicRef ref) const {
    return project_.documents[ref.document].topics[ref.topic].ids;
  }

  // An ALink that no A keyword answers becomes plain text; one that stays names the renamed
  // A keywords of its document.
  void LinkALink(LinkWork& work, const LinkReading& doc, const LinkSpot& link) const {
    const ALinkSpot& alink = doc.alinks[link.alink];
    ++work.stats.alinks;
    if (!a_keywords_.Answers(doc, alink)) {
      ++work.stats.alinks_made_plain;
      MakePlain(work, doc, link);
      return;
    }
    bool renamed = false;
    std::string keywords = RenamedKeywords(doc, alink.keywords, renamed);
    if (renamed && !alink.bytes.empty()) {
      work.edits.push_back({alink.bytes.begin, alink.bytes.end, std::move(keywords)});
    }
  }

  // The hidden groups go (or, where the hidden text has no group of its own, its bytes), and
  // the visible text loses the words that made it a hotspot.
  static void MakePlain(LinkWork& work, const LinkReading& doc, const LinkSpot& link) {
    for (size_t p = link.plain; p < link.plain_end; ++p) {
      work.edits.push_back({doc.plain[p].begin, doc.plain[p].end, {}});
    }
  }

  // A type name becomes a jump to its topic when the project documents the type; any other
  // stays as it was written.
  void LinkType(LinkWork& work, const LinkReading& doc, const TypeLinkSpot& type) const {
    const size_t d = work.document;
    const std::optional<TopicRef> to = TypeTopic(d, type);
    if (!to) return;
    ++work.stats.jumps;
    ++(to->document == d ? work.stats.within_document : work.stats.across_documents);
    const generator::Replacement values[] = {{"%1", type.text}, {"%2", IdsOf(*to).front()}};
    work.edits.push_back(
        {type.begin, type.end, generator::FillTemplate(doc.type_template, values)});
  }

  void LinkOne(LinkWork& work, const LinkReading& doc, const LinkSpot& link) const {
    const size_t d = work.document;
    LinkStats& stats = work.stats;
    if (link.alink != kNoPlace) {
      LinkALink(work, doc, link);
      return;
    }
    ++stats.jumps;
    std::optional<TopicRef> to;
    const std::string* id = nullptr;
    if (link.redeclared != kNoPlace) {
      const Redeclared& entry = doc.redeclared[link.redeclared];
      if (entry.owner != generator::HelpOutlinePart::kNoClass) {
        to = Inherited(d, entry.owner, entry.property);
      }
      if (to && !IdsOf(*to).empty()) {
        id = &IdsOf(*to).front();
        ++stats.inherited;
      } else {
        to.reset();
      }
    } else if (const std::string_view key =
                   std::string_view(doc.text).substr(link.key, link.key_size);
               Holds(doc.left_out, key)) {
      // A list left out of its own document: another unit's topic of that name is no
      // stand-in for it.
    } else if (const Definition* definition = Resolve(d, key)) {
      to = TopicRef{definition->document, definition->topic};
      id = &IdsOf(*to)[definition->context];
      ++(definition->document == d ? stats.within_document : stats.across_documents);
    }
    if (!to) {
      ++stats.made_plain;
      MakePlain(work, doc, link);
      return;
    }
    // The context part of the hidden text becomes the id; prefix and suffix stay.
    if (*id != std::string_view(doc.text).substr(link.context, link.context_size) &&
        !link.context_bytes.empty()) {
      work.edits.push_back({link.context_bytes.begin, link.context_bytes.end, *id});
    }
  }

  // The document's edits by place: its footnotes' and its links' (the pieces of work of the
  // document in order), an edit that would overlap an earlier one left out.
  void JoinEdits(size_t d, const std::vector<LinkWork*>& work) {
    std::vector<Edit> edits = std::move(docs_[d].fixed);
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
    total.alinks += s.alinks;
    total.alinks_made_plain += s.alinks_made_plain;
  }

  std::vector<LinkReading> docs_;      // what linking keeps of each document until the end
  std::vector<size_t> largest_first_;  // document indices by decreasing size
  Project project_;
  KeyTable<Name> names_;  // by key
  HashSet hashes_;        // the context hashes of the ids taken
  AKeywordTable a_keywords_;
  std::vector<std::string> unit_keys_;  // IdKey of each document's unit name
  PartTable classes_;                   // class key -> (document, class part) in input order
  PartTable types_;                     // the same of the type topics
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
