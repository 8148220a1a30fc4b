#pragma once
// Collects the text of a document's body into pages of paragraphs of runs, and its footnotes.
// Text with the same formatting as the run before it extends that run.
//
// Lean mode (what the check reads; it has a sink of its own, rtf/CheckSink.h) keeps only what
// topics and links are made of: footnotes, hidden text and hotspot text (double-underlined,
// underlined, struck out). Other text leaves an empty plain run where it parts kept runs (its
// characters are kept until then, for footnote marks), the page notes that it had text
// (Page::elided_text), and paragraphs without kept text are dropped. Footnotes other than # and $
// keep their mark but not their text. Nothing has a TextOrigin, so the positions of context
// strings and link parts are empty: a reading that needs them reads in full.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"
#include "rtf/ElidedText.h"
#include "rtf/Reader.h"
#include "rtf/ReaderSink.h"

namespace scrivet::rtf {

class PageBuilder final : public ReaderSink {
 public:
  PageBuilder() = default;
  // lean: as above; otherwise text keeps its TextOrigin.
  PageBuilder(PageSink sink, bool lean) : sink_(std::move(sink)), lean_(lean) {}

  void AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) override;
  void StartFootnote(SourcePosition group) override;
  void AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) override;
  void EndFootnote(SourceRange group) override;
  void ExtendText(bool footnote, size_t end) override;
  void HiddenGroup(SourceRange group) override { page_.hidden_groups.push_back(group); }
  void EndParagraph(const ParagraphFormat& format, SourcePosition at) override;
  void EndPage(const ParagraphFormat& format, SourcePosition at) override;
  // Ends what is open; a last page without paragraphs and footnotes is dropped.
  void Finish(const ParagraphFormat& format, SourcePosition at) override;

  // The pages read, unless a sink took them.
  std::vector<Page> TakePages() { return std::move(pages_); }

 private:
  void AddElided(std::string_view utf8);
  bool HasElided() const { return elided_.Any(); }
  void ClearElided();
  void MarkPageStart(SourcePosition at);
  void Deliver();

  PageSink sink_;
  bool lean_ = false;
  std::vector<Page> pages_;
  Page page_;
  bool page_started_ = false;
  Paragraph paragraph_;
  bool paragraph_kept_ = false;   // lean: the paragraph holds kept text
  ElidedText elided_;             // lean: the text not kept after the last run (its end)
  ParkedText parked_;             // lean: the text not kept that the empty runs stand for
  bool footnote_kept_ = true;     // the text of the open footnote is kept
  bool footnote_origin_ = false;  // and the places of its characters
};

}  // namespace scrivet::rtf
