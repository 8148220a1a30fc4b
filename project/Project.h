#pragma once
// The linked help project: the documents of one run joined into one help file. Every context
// string is valid and unique across the project, every jump and popup that is left reaches a
// topic of some document, and the contents tree and browse sequence are worked out.
//
// How to use it: LinkProject (project/Linker.h) turns the generated documents of a run into a
// Project. Each LinkedDocument holds its linked RTF bytes (ready to be written or read again
// with rtf::ReadDocument) and its topics, in the order of the document's pages. A topic is
// found by context string with Project::Find (letter case ignored); TopicRef names a topic by
// document and topic index. The contents document (the project's own first page) is
// Project::contents_document; Project::contents is the tree that the .cnt file shows, in order.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generator/Help_Outline.h"
#include "rtf/HelpTopics.h"

namespace scrivet::project {

// What the generator made the topic for.
enum class TopicRole {
  Unit,      // the unit's own topic (the document's first)
  Class,     // a class topic
  Member,    // a property, method or event of a class
  Routine,   // a unit-level routine
  Example,   // the example topic of a member or routine
  List,      // a member list of a class or a class or routine list of the unit
  Contents,  // the project's contents topic
  Other,     // a topic the generator did not report (a template with several pages, say)
};

// A topic by its document (index in Project::documents, or kContentsDocument) and its index
// in that document's topics.
inline constexpr size_t kContentsDocument = static_cast<size_t>(-1);

struct TopicRef {
  size_t document = 0;
  size_t topic = 0;

  bool operator==(const TopicRef&) const = default;
};

// A jump or popup that survived linking, or a macro hotspot.
struct ProjectLink {
  rtf::LinkKind kind = rtf::LinkKind::Jump;
  std::string hotspot;         // the visible text, UTF-8
  std::string target;          // the hidden text after linking, as written
  std::string context;         // the context string after linking; the macro text for a macro
  std::string file;            // after "@": a topic of another help file (then `to` is empty)
  std::string window;          // after ">"
  std::optional<TopicRef> to;  // the topic it reaches in the project
};

struct ProjectTopic {
  TopicRole role = TopicRole::Other;
  std::vector<std::string> ids;         // the # context strings after linking, in order
  std::string title;                    // the $ footnote, UTF-8
  std::vector<std::string> keywords;    // K
  std::vector<std::string> a_keywords;  // A
  std::string browse;                   // the + footnote as written ("auto", "name:0010")
  std::string window;                   // the > footnote
  std::vector<ProjectLink> links;       // in the order of the text
  std::vector<std::string> bitmaps;     // bitmap file names in order of appearance
  size_t page = 0;                      // index in the pages of rtf::ReadDocument(bytes)
};

struct LinkedDocument {
  std::string unit_name;  // as the unit's "unit" line writes it
  std::string file_name;  // the document's file name, e.g. "Gauges_gen.rtf"
  std::string source;     // the unit file it was generated from ("" for the contents document)
  std::string bytes;      // the linked RTF document
  std::vector<ProjectTopic> topics;  // in page order
  generator::HelpOutline outline;    // what the generator reported beside the document
  std::vector<size_t> part_topic;    // per outline part: the first topic in it, or size_t(-1)
};

// One line of the contents tree (.cnt): a book (no id) or a topic.
struct ContentsEntry {
  int level = 1;
  std::string title;              // UTF-8
  std::string id;                 // empty for a book
  std::optional<TopicRef> topic;  // the topic of id
};

// What linking did, for the summary line.
struct LinkStats {
  size_t topics = 0;
  size_t jumps = 0;  // jumps and popups of the documents, as generated
  size_t within_document = 0;
  size_t across_documents = 0;
  size_t inherited = 0;   // "** Name" entries sent to an ancestor's property topic
  size_t made_plain = 0;  // hotspots made plain text
  size_t ids_made_unique = 0;
};

struct Project {
  std::string name;
  std::vector<LinkedDocument> documents;  // input order
  LinkedDocument contents_document;       // NAME.rtf, the CONTENTS topic NAME__Project
  std::string contents_id;                // its context string after linking
  std::vector<ContentsEntry> contents;    // the .cnt tree in order (without :Base / :Title)
  std::vector<TopicRef> browse_sequence;  // topics with a + footnote, in browse order
  LinkStats stats;

  // The topic that defines id (letter case ignored), if any.
  std::optional<TopicRef> Find(std::string_view id) const;
  const ProjectTopic& Topic(TopicRef ref) const;
  const LinkedDocument& Document(size_t document) const;

  // Filled by LinkProject; keys are the ids lower-cased (ASCII).
  std::unordered_map<std::string, TopicRef> index;
};

}  // namespace scrivet::project
