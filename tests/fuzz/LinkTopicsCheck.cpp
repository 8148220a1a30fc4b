// The linker's reading (rtf::ReadLinkTopics) against ReadTopic on a full reading, field by
// field.

#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "rtf/HelpTopics.h"
#include "rtf/LinkSink.h"
#include "rtf/Reader.h"

namespace scrivet::fuzz_checks {
namespace {

// The Shown overloads turn a field's value into message text. The templates below call Shown on
// types from rtf, and argument-dependent lookup does not search this namespace, so an overload for
// a new field type must stand above those templates.
std::string Shown(const std::string& s) {
  return "\"" + s + "\"";
}
std::string Shown(size_t n) {
  return std::to_string(n);
}
std::string Shown(bool b) {
  return b ? "true" : "false";
}
std::string Shown(rtf::LinkKind kind) {
  return std::to_string(static_cast<int>(kind));
}
std::string Shown(const rtf::SourceRange& r) {
  return "[" + std::to_string(r.begin) + "," + std::to_string(r.end) + ")";
}
// A verbatim piece with text_begin 0 and source 5 to 9 shows as "0[5,9)v "; one that is not
// verbatim lacks the "v".
std::string Shown(const rtf::TextOrigin& origin) {
  std::string out;
  for (const auto& piece : origin.pieces) {
    out += std::to_string(piece.text_begin) + Shown(piece.source) + (piece.verbatim ? "v " : " ");
  }
  return out;
}
// Pieces are compared by position, so the same pieces in another order count as different. Like
// the Shown overloads, this operator must be declared before Differences, whose Same applies == to
// it.
bool operator==(const rtf::TextOrigin& a, const rtf::TextOrigin& b) {
  if (a.pieces.size() != b.pieces.size()) return false;
  for (size_t i = 0; i < a.pieces.size(); ++i) {
    const auto& x = a.pieces[i];
    const auto& y = b.pieces[i];
    if (x.text_begin != y.text_begin || !(x.source == y.source) || x.verbatim != y.verbatim) {
      return false;
    }
  }
  return true;
}
template <typename T>
std::string Shown(const std::vector<T>& items) {
  std::string out = "{";
  for (const T& item : items) out += Shown(item) + " ";
  return out + "}";
}

// Collects the first difference, named by the field it is in.
class Differences {
 public:
  template <typename T>
  void Same(const std::string& where, const T& full, const T& sink) {
    // Once a difference is held, later calls change nothing, so the order of the calls decides
    // which field is reported. The text is built only when the values differ.
    if (!first_.empty() || full == sink) return;
    first_ = where + ": full reading " + Shown(full) + ", linker's reading " + Shown(sink);
  }
  // Call this before walking two lists by one index. Lists of 3 and 2 topics give "topics count:
  // full reading 3, linker's reading 2", after which Any() is true and the loops that test it do
  // not start.
  template <typename T>
  void SameSize(const std::string& where, const std::vector<T>& full, const std::vector<T>& sink) {
    Same(where + " count", full.size(), sink.size());
  }
  bool Any() const { return !first_.empty(); }
  const std::string& First() const { return first_; }

 private:
  std::string first_;
};

// The first link comes from the full reading and the second from the linker's; swapping them would
// mislabel the message. Only fields named here are compared, so a field added to rtf::Link needs
// its own line. The prefix in at ends with a space, giving names such as "topic 1 link 0
// target_run".
void Compare(const rtf::Link& a, const rtf::Link& b, const std::string& at, Differences& d) {
  d.Same(at + "kind", a.kind, b.kind);
  d.Same(at + "hotspot", a.hotspot, b.hotspot);
  d.Same(at + "target", a.target, b.target);
  d.Same(at + "context", a.context, b.context);
  d.Same(at + "file", a.file, b.file);
  d.Same(at + "window", a.window, b.window);
  d.Same(at + "no_colour", a.no_colour, b.no_colour);
  d.Same(at + "underline_only", a.underline_only, b.underline_only);
  d.Same(at + "line", a.line, b.line);
  d.Same(at + "offset", a.offset, b.offset);
  d.Same(at + "paragraph", a.paragraph, b.paragraph);
  d.Same(at + "hotspot_run", a.hotspot_run, b.hotspot_run);
  d.Same(at + "target_run", a.target_run, b.target_run);
  d.Same(at + "end_run", a.end_run, b.end_run);
  d.Same(at + "target_range", a.target_range, b.target_range);
  d.Same(at + "context_range", a.context_range, b.context_range);
  d.Same(at + "hidden_groups", a.hidden_groups, b.hidden_groups);
  d.Same(at + "hotspot_words", a.hotspot_words, b.hotspot_words);
  d.Same(at + "target_origin", a.target_origin, b.target_origin);
}

// Plain fields are compared whole, while contexts and links are walked one by one so that the
// message can name the index and the field within it.
void Compare(const rtf::Topic& a, const rtf::Topic& b, const std::string& at, Differences& d) {
  d.Same(at + "page", a.page, b.page);
  d.Same(at + "line", a.line, b.line);
  d.Same(at + "offset", a.offset, b.offset);
  d.Same(at + "title", a.title, b.title);
  d.Same(at + "keywords", a.keywords, b.keywords);
  d.Same(at + "a_keywords", a.a_keywords, b.a_keywords);
  d.Same(at + "browse", a.browse, b.browse);
  d.Same(at + "entry_macros", a.entry_macros, b.entry_macros);
  d.Same(at + "window", a.window, b.window);
  d.Same(at + "bitmaps", a.bitmaps, b.bitmaps);
  d.SameSize(at + "contexts", a.contexts, b.contexts);
  // The test of Any() also keeps b.contexts[c] in range: unequal counts have already been
  // recorded, or an earlier difference has, and either way the loop body is not reached.
  for (size_t c = 0; c < a.contexts.size() && !d.Any(); ++c) {
    const rtf::ContextDefinition& x = a.contexts[c];
    const rtf::ContextDefinition& y = b.contexts[c];
    const std::string in = at + "context " + std::to_string(c) + " ";
    d.Same(in + "name", x.name, y.name);
    d.Same(in + "line", x.line, y.line);
    d.Same(in + "offset", x.offset, y.offset);
    d.Same(in + "range", x.range, y.range);
    d.Same(in + "footnote", x.footnote, y.footnote);
    d.Same(in + "origin", x.origin, y.origin);
  }
  d.SameSize(at + "links", a.links, b.links);
  // Guarded in the same way as the contexts, so a link is compared only while everything before it
  // agrees.
  for (size_t l = 0; l < a.links.size() && !d.Any(); ++l) {
    Compare(a.links[l], b.links[l], at + "link " + std::to_string(l) + " ", d);
  }
}

}  // namespace

std::string CompareLinkTopics(std::string_view bytes) {
  // Both readings start from the same bytes: one builds a whole document and takes the topics from
  // it, the other goes straight to the topics.
  const rtf::Document whole = rtf::ReadDocument(bytes);
  const std::vector<rtf::Topic> full = rtf::ReadTopics(whole);
  const std::vector<rtf::Topic> sink = rtf::ReadLinkTopics(bytes);
  Differences d;
  d.SameSize("topics", full, sink);
  // Topics are paired by position and the walk stops at the first one that differs, since further
  // comparisons could not change the result.
  for (size_t t = 0; t < full.size() && !d.Any(); ++t) {
    Compare(full[t], sink[t], "topic " + std::to_string(t) + " ", d);
  }
  return d.First();
}

}  // namespace scrivet::fuzz_checks
