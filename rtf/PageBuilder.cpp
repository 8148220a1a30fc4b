#include "rtf/PageBuilder.h"

#include <utility>

#include "rtf/Bitmaps.h"
#include "rtf/CodePage.h"

namespace scrivet::rtf {

void PageBuilder::AddText(std::string_view utf8, const CharFormat& format, SourcePosition at) {
  MarkPageStart(at);
  std::vector<Run>& runs = paragraph_.runs;
  if (runs.empty()) {
    paragraph_.line = at.line;
    paragraph_.offset = at.offset;
  }
  if (runs.empty() || !(runs.back().format == format)) {
    Run run;
    run.format = format;
    run.line = at.line;
    run.offset = at.offset;
    runs.push_back(std::move(run));
  }
  runs.back().text += utf8;
}

void PageBuilder::StartFootnote(SourcePosition group) {
  MarkPageStart(group);
  Footnote note;
  note.paragraph = page_.paragraphs.size();
  note.line = group.line;
  note.offset = group.offset;
  std::vector<Run>& runs = paragraph_.runs;
  if (!runs.empty()) {
    note.mark = PopLastUtf8(runs.back().text);
    if (runs.back().text.empty()) runs.pop_back();
  }
  page_.footnotes.push_back(std::move(note));
}

void PageBuilder::EndParagraph(const ParagraphFormat& format, SourcePosition at) {
  MarkPageStart(at);
  if (paragraph_.runs.empty()) {
    paragraph_.line = at.line;
    paragraph_.offset = at.offset;
  }
  paragraph_.format = format;
  SplitBitmapReferences(paragraph_);
  page_.paragraphs.push_back(std::move(paragraph_));
  paragraph_ = Paragraph{};
}

void PageBuilder::EndPage(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.runs.empty()) EndParagraph(format, at);
  MarkPageStart(at);
  page_.ended_by_page = true;
  Deliver();
}

std::vector<Page> PageBuilder::Finish(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.runs.empty()) EndParagraph(format, at);
  if (!page_.paragraphs.empty() || !page_.footnotes.empty()) Deliver();
  return std::move(pages_);
}

void PageBuilder::Deliver() {
  if (sink_) {
    sink_(std::move(page_));
  } else {
    pages_.push_back(std::move(page_));
  }
  page_ = Page{};
  page_started_ = false;
}

void PageBuilder::MarkPageStart(SourcePosition at) {
  if (page_started_) return;
  page_started_ = true;
  page_.line = at.line;
  page_.offset = at.offset;
}

}  // namespace scrivet::rtf
