#pragma once
// What linking needs of one document, taken from its reading and its outline on the worker
// that generated it: the topics as the project keeps them, the # footnotes to claim ids for,
// and the jumps and popups reduced to their context strings and the bytes linking may edit.
// The reading itself (topics with every field of every link) is freed there, so the end of a
// run neither builds nor frees it.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "generator/Help_Outline.h"
#include "project/Contents.h"
#include "project/Project.h"
#include "rtf/HelpTopics.h"

namespace scrivet::project {

inline constexpr size_t kNoPlace = static_cast<size_t>(-1);

// A # context string in its valid form and its key, worked out on the worker.
struct ContextName {
  std::string base;
  std::string key;
};

// A # footnote of a topic, its texts in LinkReading::text. Its id is its context string's valid
// form, already in the topic's ids (the context string itself where its bytes cannot be
// rewritten), unless an earlier definition took it.
struct Footnote {
  size_t topic = 0;
  size_t index = 0;  // in the topic's ids
  size_t base = 0;   // the valid form
  size_t base_size = 0;
  size_t key = 0;
  size_t key_size = 0;
  rtf::SourceRange range;   // the context string's bytes
  bool rewritable = false;  // they can be rewritten
  size_t edit = kNoPlace;   // the edit that rewrites them to the valid form, in LinkReading::fixed
};

// A jump or popup to a topic of the project (not a macro, not into another help file).
struct LinkSpot {
  size_t context = 0;  // the context string as written, in LinkReading::text
  size_t context_size = 0;
  size_t key = 0;  // its key (blanks around it removed), in LinkReading::text; empty: none
  size_t key_size = 0;
  rtf::SourceRange context_bytes;  // where the context string stands in the document
  size_t plain = 0;  // the bytes that go when it is made plain text, in LinkReading::plain
  size_t plain_end = 0;
  size_t redeclared = kNoPlace;  // the "** Name" entry it stands in, in LinkReading::redeclared
  size_t alink = kNoPlace;       // an ALink macro: in LinkReading::alinks
};

// An ALink macro: its keywords and where they stand in the document, to be renamed where the
// document's own A keywords were.
struct ALinkSpot {
  std::vector<std::string> keywords;
  std::vector<std::string> keys;  // their LinkKey
  rtf::SourceRange bytes;         // the keywords of the first argument; empty: cannot be rewritten
};

// An A footnote of a topic: its group and keywords, rewritten when one of them is renamed.
struct AFootnote {
  rtf::SourceRange group;
  std::vector<std::string> keywords;
};

// A type name that the project links when it documents the type
// (generator::HelpOutlineTypeLink): the bytes [begin, end) of the name become the type template
// filled with it and the type's context string.
struct TypeLinkSpot {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
  std::string key;   // the type's ClassKey
  std::string unit;  // IdKey of its qualifier ("classes" of "Classes.TStrings"), or empty
};

// A "** Name" entry: the redeclared property's class part and the key of its name.
struct Redeclared {
  size_t owner = 0;
  std::string property;
};

struct LinkReading {
  bool done = false;
  std::vector<ProjectTopic> topics;  // role, ids as valid forms, title, browse footnote, page
  std::vector<Footnote> footnotes;   // in the order of the topics
  std::vector<LinkSpot> links;       // in the order of the text
  std::string text;                  // the footnotes' and links' context strings and keys
  std::vector<rtf::SourceRange> plain;
  std::vector<Edit> fixed;  // made whatever the other documents hold (links into other files)
  std::vector<Redeclared> redeclared;
  std::vector<std::string> ancestor_keys;   // per part: a class part's AncestorKey
  std::vector<std::string> ancestor_units;  // per part: a class part's AncestorQualifier
  std::vector<std::pair<std::string, size_t>> class_keys;  // (ClassKey, part) of its classes
  std::vector<std::pair<std::string, size_t>> type_keys;   // the same of its type topics
  std::unordered_map<size_t, size_t> class_topics;         // class or type part -> its topic
  std::unordered_set<size_t> no_ancestry;                  // class parts of records and helpers
  std::vector<TypeLinkSpot> type_links;                    // by place
  std::string type_template;                               // "%1" the name, "%2" the context string
  std::vector<ALinkSpot> alinks;
  std::vector<AFootnote> a_footnotes;
  std::vector<std::string> a_keys;  // LinkKey of each A keyword of the document, each once
  std::vector<std::string> a_own;   // the same sorted, by ProjectLinker
  std::unordered_map<std::string, std::string> a_renamed;  // key -> suffix an earlier one took
  size_t lists_left_out = 0;
  // The keys of context strings and A keywords of the topics that linking leaves out (lists
  // that list nothing): a link to one of them is made plain text.
  std::vector<std::string> left_out;  // sorted
  // class part -> property or event name key -> its first topic
  std::unordered_map<size_t, std::unordered_map<std::string, size_t>> properties;
  std::vector<ContentsLine> contents;
};

struct UnitScan {
  std::vector<rtf::Topic> topics;  // with the positions of their context strings and links
  std::vector<ContextName> names;  // of every # footnote, in the order of the topics
  LinkReading reading;             // by ReadForLinking, which frees topics and names
};

// Whether the sorted keys hold key.
inline bool Holds(const std::vector<std::string>& keys, std::string_view key) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), key);
  return at != keys.end() && *at == key;
}

// Fills scan.reading from scan.topics, scan.names, the outline and the document, then frees
// what it read. A list topic that lists nothing is left out: its bytes go, and with them its
// ids and A keywords.
void TakeReading(UnitScan& scan, const generator::HelpOutline& outline, std::string_view document);

}  // namespace scrivet::project
