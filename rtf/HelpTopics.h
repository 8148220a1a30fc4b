#pragma once
// What the help compiler makes of the document model: one topic per page that holds anything,
// its footnotes read by their marks, and its hotspots. A hotspot is double-underlined or
// struck-out text (a jump) or underlined text (a popup) directly followed by hidden text, the
// target; a target that starts with "!" runs a macro instead. The hotspot is every run of the
// same kind right before the hidden text, the target every hidden run that follows.
//
// Positions for a program that rewrites the source (see Document.h; given when the document was
// read Full or LeanWithPositions and the topic with TopicParts::All, and in the topics of
// ReadLinkTopics, rtf/LinkSink.h): a context definition's `range` holds the bytes of its context
// string; a link's `target_range` the bytes of its hidden text, `context_range` those of the
// context string in it (without the "%" / "*" / "!" prefix and the "@file" / ">window" suffix),
// `hidden_groups` the "{...}" groups whose \v made it hidden, in order, none inside another (none
// when \v stands outside a group of its own, as in "\v ctx\v0"), and `hotspot_words` the \uldb,
// \ul, \uld or \strike words that made the visible text a hotspot, each with its trailing blank.
// Removing hidden_groups and hotspot_words makes the hotspot plain text.
//
// Links are resolved by LinkIndex (rtf/Links.h); keywords and ALink macros are read there too.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"

namespace scrivet::rtf {

enum class LinkKind { Jump, Popup, Macro };

struct Link {
  LinkKind kind = LinkKind::Jump;
  std::string hotspot;  // the visible text; "{bmc name}" for a bitmap
  std::string target;   // the hidden text as written
  // The context string of a jump or popup; the macro text without its "!" for a macro.
  std::string context;
  std::string file;             // after "@": a topic of another help file
  std::string window;           // after ">": the window the topic opens in
  bool no_colour = false;       // "%" prefix: neither colour nor underline
  bool underline_only = false;  // "*" prefix: underline but no colour
  size_t line = 1;              // of the hidden text
  size_t offset = 0;
  size_t paragraph = 0;  // index in the page of the paragraph it stands in
  // Runs of that paragraph: [hotspot_run, target_run) show the hotspot, [target_run, end_run)
  // hold its target, so a renderer knows which runs to make the link.
  size_t hotspot_run = 0;
  size_t target_run = 0;
  size_t end_run = 0;
  SourceRange target_range;
  SourceRange context_range;
  std::vector<SourceRange> hidden_groups;
  std::vector<SourceRange> hotspot_words;
  TextOrigin target_origin;  // where each character of target came from
};

// A context string defined by a # footnote, where the footnote group starts.
struct ContextDefinition {
  std::string name;
  size_t line = 1;
  size_t offset = 0;
  SourceRange range;     // the bytes of name in the source
  SourceRange footnote;  // the whole footnote group, "{" to "}"
  TextOrigin origin;     // where each character of name came from
};

struct Topic {
  size_t page = 0;                          // index in Document::pages
  std::vector<ContextDefinition> contexts;  // "#", in order
  std::string title;                        // "$"
  std::vector<std::string> keywords;        // "K" and "k", split at ";"
  std::vector<std::string> a_keywords;      // "A", split at ";"
  // The "A" footnote groups ("{" to "}"), each with the number of a_keywords it gave.
  std::vector<std::pair<SourceRange, size_t>> a_footnotes;
  std::string browse;                     // "+"
  std::vector<std::string> entry_macros;  // "!": run when the topic opens
  std::string window;                     // ">"
  std::vector<Link> links;
  std::vector<std::string> bitmaps;  // file names in order of appearance
  size_t line = 1;
  size_t offset = 0;
};

// Pages without footnotes, bitmaps and non-blank text (the rest after the last \page, say)
// are no topics. Of a document read lean, topics have the bitmaps of hotspots only.
std::vector<Topic> ReadTopics(const Document& document);

// All: everything above. Check: what the check looks at; links without their hotspot text,
// target text and origin, hidden groups and hotspot words, topics without bitmaps.
enum class TopicParts { All, Check };

// The topic of one page, page_index being its index in Document::pages.
std::optional<Topic> ReadTopic(const Page& page, size_t page_index,
                               TopicParts parts = TopicParts::All);

// What visible text of this format makes of hidden text right after it: a jump
// (double-underlined or struck out), a popup (underlined) or nothing.
enum class Hotspot { None, Jump, Popup };
Hotspot HotspotOf(const CharFormat& format);

// The links of a paragraph's runs: calls found(first, end, kind) for every stretch [first,
// end) of hidden text runs (hidden(run): hidden text, no bitmap) right after a hotspot run of
// that kind.
template <typename Run, typename Hidden, typename Found>
void ForEachLinkTarget(const std::vector<Run>& runs, Hidden hidden, Found found) {
  size_t i = 0;
  while (i < runs.size()) {
    if (!hidden(runs[i])) {
      ++i;
      continue;
    }
    const size_t first = i;
    while (i < runs.size() && hidden(runs[i])) ++i;
    const Hotspot kind = first > 0 ? HotspotOf(runs[first - 1].format) : Hotspot::None;
    if (kind != Hotspot::None) found(first, i, kind);
  }
}

// The parts of hidden text after a hotspot, as views into it.
struct LinkTargetParts {
  LinkKind kind = LinkKind::Jump;
  std::string_view context;
  std::string_view file;
  std::string_view window;
  bool no_colour = false;
  bool underline_only = false;
};
LinkTargetParts SplitLinkTarget(std::string_view hidden, bool popup_hotspot);

// Reads hidden text after a hotspot into kind, context, file, window and the prefix flags.
// popup_hotspot tells whether the visible text was single-underlined. Leaves the positions, and
// Link::target empty unless keep_target.
Link ParseLinkTarget(std::string_view hidden, bool popup_hotspot, bool keep_target = true);

// Where the context string (the macro text of a macro) stands in the hidden text: [begin, end).
struct TargetSpan {
  size_t begin = 0;
  size_t end = 0;
};
TargetSpan ContextSpan(std::string_view hidden);

// Pieces of ReadTopic that a reading without the document model (rtf/LinkSink.h) makes topics
// with too.
namespace detail {

// What a footnote with mark and text gives its topic; origin: where the characters of a #
// footnote's text came from, group its "{" to "}", line and offset where that starts.
void ReadFootnote(Topic& topic, std::string_view mark, std::string_view text,
                  const TextOrigin& origin, SourceRange group, size_t line, size_t offset);
// Whether ReadFootnote reads the text of a footnote with this mark (a footnote of another mark
// only makes its page a topic).
bool ReadsFootnoteText(std::string_view mark);

// Adds a run of link's hotspot: its text (a bitmap's as "{bmc name}", "{bml name}" or
// "{bmr name}", text being its name) and the word that made it hotspot text, unless that is
// the word of the run before.
void AddHotspotRun(Link& link, std::string_view text, bool bitmap, BitmapPlacement placement,
                   const SourceRange& word);

// Sets link's target_range and context_range from its target_origin; hidden is its hidden
// text.
void PlaceTarget(Link& link, std::string_view hidden);

}  // namespace detail

}  // namespace scrivet::rtf
