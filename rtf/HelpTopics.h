#pragma once
// What the help compiler makes of the document model: one topic per page that holds anything,
// its footnotes read by their marks, and its hotspots. A hotspot is double-underlined or
// struck-out text (a jump) or underlined text (a popup) directly followed by hidden text, the
// target; a target that starts with "!" runs a macro instead.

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
};

// A context string defined by a # footnote, where the footnote group starts.
struct ContextDefinition {
  std::string name;
  size_t line = 1;
  size_t offset = 0;
};

struct Topic {
  size_t page = 0;                          // index in Document::pages
  std::vector<ContextDefinition> contexts;  // "#", in order
  std::string title;                        // "$"
  std::vector<std::string> keywords;        // "K" and "k", split at ";"
  std::vector<std::string> a_keywords;      // "A", split at ";"
  std::string browse;                       // "+"
  std::vector<std::string> entry_macros;    // "!": run when the topic opens
  std::string window;                       // ">"
  std::vector<Link> links;
  std::vector<std::string> bitmaps;  // file names in order of appearance
  size_t line = 1;
  size_t offset = 0;
};

// Pages without footnotes, bitmaps and non-blank text (the rest after the last \page, say)
// are no topics.
std::vector<Topic> ReadTopics(const Document& document);

// The topic of one page, page_index being its index in Document::pages.
std::optional<Topic> ReadTopic(const Page& page, size_t page_index);

// Reads hidden text after a hotspot into kind, context, file, window and the prefix flags.
// popup_hotspot tells whether the visible text was single-underlined.
Link ParseLinkTarget(std::string_view hidden, bool popup_hotspot);

}  // namespace scrivet::rtf
