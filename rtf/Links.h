#pragma once
// The link rules of help sources, shared by every reader of the model (the window's formatted
// view, the check, the project linker, the HTML writer):
// - keywords of K and A footnotes and of ALink macros are split at ";" and trimmed;
// - an ALink macro ("ALink", any letter case) looks up the keywords of its first argument,
//   which may be quoted "...", `...' or '...';
// - context strings and keywords are compared without regard to letter case;
// - a jump or popup leads to the topic whose # footnote defines its context string: the first
//   definition in its own document, else the first in the order the documents were added; an
//   ALink leads to every topic with one of its keywords in an A footnote.
//
// Typical use (one document):
//   std::vector<Topic> topics = ReadTopics(document);
//   LinkIndex index;
//   index.AddDocument(topics);
//   for (const Link& link : topics[t].links) {
//     Resolution where = index.Resolve(link);   // where.kind, where.topics
//   }
// For several documents, add them in order and pass the document number of the link's own
// document to Resolve. TopicRef::topic indexes the vector given to AddDocument.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/HelpTopics.h"

namespace scrivet::rtf {

// s without the blanks, tabs and line ends at its ends.
std::string_view TrimmedView(std::string_view s);

// Split at ";", each keyword trimmed, empty ones dropped.
std::vector<std::string> SplitKeywords(std::string_view text);

// The keywords of an ALink macro call (the macro text without its "!"); nothing when the text
// is no ALink call.
std::optional<std::vector<std::string>> ALinkKeywords(std::string_view macro);

// Where the keywords of an ALink macro call stand in the macro text: inside the quotes of its
// first argument; nothing when the text is no ALink call.
std::optional<TargetSpan> ALinkKeywordSpan(std::string_view macro);

// The form in which context strings and keywords are compared: ASCII letters in lower case.
std::string LinkKey(std::string_view name);

// Hash and equality of names as LinkKey compares them, without making the key: for maps of
// names (heterogeneous lookup with string_view).
struct LinkKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const;
};
struct LinkKeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct TopicRef {
  size_t document = 0;
  size_t topic = 0;

  bool operator==(const TopicRef&) const = default;
};

struct Resolution {
  enum class Kind {
    Topic,      // a jump or popup to topics[0]
    Undefined,  // a jump or popup to a context string no topic defines
    OtherFile,  // a topic of another help file ("ctx@file"): not looked up
    ALink,      // an ALink macro: topics holds every topic with one of keywords (maybe none)
    Macro,      // any other macro
  };
  Kind kind = Kind::Undefined;
  std::vector<TopicRef> topics;
  std::vector<std::string> keywords;  // ALink only
};

class LinkIndex {
 public:
  // Files the # context strings and A keywords of a document's topics; returns its number
  // (0 for the first).
  size_t AddDocument(const std::vector<Topic>& topics);

  size_t Documents() const { return documents_; }

  // The topic that defines context: the first definition in document `from`, else the first.
  std::optional<TopicRef> FindContext(std::string_view context, size_t from = 0) const;
  // Every topic with keyword in an A footnote, in order, each once.
  std::vector<TopicRef> FindAKeyword(std::string_view keyword) const;

  // Where link, a link of document `from`, leads.
  Resolution Resolve(const Link& link, size_t from = 0) const;

 private:
  size_t documents_ = 0;
  std::unordered_map<std::string, std::vector<TopicRef>> contexts_;
  std::unordered_map<std::string, std::vector<TopicRef>> a_keywords_;
};

}  // namespace scrivet::rtf
