#pragma once
// Collects the text of a document's body into pages of paragraphs of runs, and its footnotes.
// Text with the same formatting as the run before it extends that run.

#include <cstddef>
#include <string_view>
#include <vector>

#include "rtf/Document.h"
#include "rtf/Reader.h"

namespace scrivet::rtf {

struct SourcePosition {
  size_t line = 1;
  size_t offset = 0;
};

class PageBuilder {
 public:
  PageBuilder() = default;
  explicit PageBuilder(PageSink sink) : sink_(std::move(sink)) {}

  void AddText(std::string_view utf8, const CharFormat& format, SourcePosition at);

  // Starts a footnote whose group opened at `group`. The last character of the paragraph so
  // far is the footnote's mark and leaves the text.
  void StartFootnote(SourcePosition group);
  void AddFootnoteText(std::string_view utf8) { page_.footnotes.back().text += utf8; }

  void EndParagraph(const ParagraphFormat& format, SourcePosition at);
  void EndPage(const ParagraphFormat& format, SourcePosition at);

  // Ends what is open; a last page without paragraphs and footnotes is dropped. Returns the
  // pages unless a sink took them.
  std::vector<Page> Finish(const ParagraphFormat& format, SourcePosition at);

 private:
  void MarkPageStart(SourcePosition at);
  void Deliver();

  PageSink sink_;
  std::vector<Page> pages_;
  Page page_;
  bool page_started_ = false;
  Paragraph paragraph_;
};

}  // namespace scrivet::rtf
