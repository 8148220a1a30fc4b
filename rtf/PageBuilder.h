#pragma once
// Collects the text of a document's body into pages of paragraphs of runs, and its footnotes.
// Text with the same formatting as the run before it extends that run.
//
// Lean mode (the check) keeps only what topics and links are made of: footnotes, hidden text
// and hotspot text (double-underlined, underlined, struck out). Other text leaves an empty
// plain run where it parts kept runs (its characters are kept until then, for footnote marks), the
// page notes that it had text (Page::elided_text), and paragraphs without kept text are
// dropped. Footnotes
// other than # and $ keep their mark but not their text (with positions they keep it too).
// Without positions nothing has a TextOrigin, so the positions of context strings and link
// parts are empty. With positions the bitmap references in text not kept still become bitmap
// runs (a linker's topics list every bitmap), each found in the text of one format as a full
// reading finds it in one run.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"
#include "rtf/Reader.h"

namespace scrivet::rtf {

struct SourcePosition {
  size_t line = 1;
  size_t offset = 0;
};

// Where a piece of body text came from.
struct TextPlace {
  SourcePosition at;         // of the token it was read from
  SourceRange source;        // its bytes
  bool verbatim = false;     // copied byte for byte from source
  SourceRange hotspot_word;  // the word that switched the hotspot format on
};

class PageBuilder {
 public:
  PageBuilder() = default;
  // lean: as above; positions: text keeps its TextOrigin (always so when not lean).
  PageBuilder(PageSink sink, bool lean, bool positions)
      : sink_(std::move(sink)), lean_(lean), positions_(positions || !lean) {}

  void AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place);

  // Starts a footnote whose group opened at `group`. The last character of the paragraph so
  // far is the footnote's mark and leaves the text.
  void StartFootnote(SourcePosition group);
  void AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim);
  // The footnote group has closed; group is its "{" to "}".
  void EndFootnote(SourceRange group);
  // The last character added to a footnote (footnote true) or to hidden text reaches to end
  // in the source (the fallback characters of a \u skipped after it).
  void ExtendText(bool footnote, size_t end);
  // A group that switched hidden text on has closed.
  void HiddenGroup(SourceRange group) { page_.hidden_groups.push_back(group); }

  void EndParagraph(const ParagraphFormat& format, SourcePosition at);
  void EndPage(const ParagraphFormat& format, SourcePosition at);

  // Ends what is open; a last page without paragraphs and footnotes is dropped. Returns the
  // pages unless a sink took them.
  std::vector<Page> Finish(const ParagraphFormat& format, SourcePosition at);

 private:
  void AddElided(std::string_view utf8);
  bool HasElided() const { return !elided_.empty() || elided_cut_; }
  void ClearElided();
  // With positions: the text not kept of one format, read for bitmap references when it ends.
  void AddPlain(std::string_view utf8, const CharFormat& format, SourcePosition at);
  void FinishPlain();
  void MarkPageStart(SourcePosition at);
  void Deliver();

  PageSink sink_;
  bool lean_ = false;
  bool positions_ = true;
  std::vector<Page> pages_;
  Page page_;
  bool page_started_ = false;
  Paragraph paragraph_;
  bool paragraph_kept_ = false;  // lean: the paragraph holds kept text
  static constexpr size_t kElidedTail = 4096;
  std::string elided_;       // lean: the text not kept after the last run (its end)
  bool elided_cut_ = false;  // its beginning was dropped
  std::string plain_;        // with positions: see AddPlain
  CharFormat plain_format_;
  SourcePosition plain_at_;
  bool footnote_kept_ = true;     // the text of the open footnote is kept
  bool footnote_origin_ = false;  // and the places of its characters
};

// Text of this format can belong to a link: hidden text or hotspot text.
bool CanBelongToLink(const CharFormat& format);

}  // namespace scrivet::rtf
