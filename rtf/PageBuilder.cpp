#include "rtf/PageBuilder.h"

#include <utility>

#include "rtf/Bitmaps.h"
#include "rtf/CodePage.h"

namespace scrivet::rtf {

namespace {

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsHotspotFormat(const CharFormat& format) {
  return format.double_underline || format.strike || format.underline;
}

}  // namespace

bool CanBelongToLink(const CharFormat& format) {
  return format.hidden || IsHotspotFormat(format);
}

void PageBuilder::AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) {
  MarkPageStart(place.at);
  if (lean_ && !CanBelongToLink(format)) {
    AddElided(utf8, format, place.at);
    return;
  }
  paragraph_kept_ = true;
  std::vector<Run>& runs = paragraph_.runs;
  if (runs.empty()) {
    paragraph_.line = place.at.line;
    paragraph_.offset = place.at.offset;
  }
  const SourceRange word = IsHotspotFormat(format) ? place.hotspot_word : SourceRange{};
  if (runs.empty() || !(runs.back().format == format) || !(runs.back().hotspot_word == word)) {
    Run run;
    run.format = format;
    run.line = place.at.line;
    run.offset = place.at.offset;
    run.hotspot_word = word;
    runs.push_back(std::move(run));
  }
  Run& run = runs.back();
  if (format.hidden) run.origin.Add(run.text.size(), place.source, place.verbatim);
  run.text += utf8;
}

void PageBuilder::AddElided(std::string_view utf8, const CharFormat& format, SourcePosition at) {
  if (!IsBlank(utf8)) page_.elided_text = true;
  std::vector<Run>& runs = paragraph_.runs;
  if (runs.empty() || CanBelongToLink(runs.back().format)) {
    Run run;
    run.format = format;
    run.line = at.line;
    run.offset = at.offset;
    runs.push_back(std::move(run));
  }
  // Only the last character is kept, for a footnote mark that may follow.
  std::string last(utf8);
  runs.back().text = PopLastUtf8(last);
}

void PageBuilder::StartFootnote(SourcePosition group) {
  MarkPageStart(group);
  Footnote note;
  note.paragraph = page_.paragraphs.size();
  note.line = group.line;
  note.offset = group.offset;
  std::vector<Run>& runs = paragraph_.runs;
  if (!runs.empty()) {
    Run& last = runs.back();
    note.mark = PopLastUtf8(last.text);
    if (!last.origin.pieces.empty() && last.origin.pieces.back().text_begin >= last.text.size()) {
      last.origin.pieces.pop_back();
    }
    if (last.text.empty()) runs.pop_back();
  }
  page_.footnotes.push_back(std::move(note));
}

void PageBuilder::AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) {
  Footnote& note = page_.footnotes.back();
  note.origin.Add(note.text.size(), source, verbatim);
  note.text += utf8;
}

void PageBuilder::EndFootnote(SourceRange group) {
  if (!page_.footnotes.empty()) page_.footnotes.back().group = group;
}

void PageBuilder::ExtendText(bool footnote, size_t end) {
  TextOrigin* origin = nullptr;
  if (footnote) {
    if (!page_.footnotes.empty()) origin = &page_.footnotes.back().origin;
  } else if (!paragraph_.runs.empty() && paragraph_.runs.back().format.hidden) {
    origin = &paragraph_.runs.back().origin;
  }
  if (origin == nullptr || origin->pieces.empty()) return;
  TextOrigin::Piece& last = origin->pieces.back();
  if (!last.verbatim && last.source.end < end) last.source.end = end;
}

void PageBuilder::EndParagraph(const ParagraphFormat& format, SourcePosition at) {
  MarkPageStart(at);
  if (lean_ && !paragraph_kept_) {
    paragraph_ = Paragraph{};
    return;
  }
  if (paragraph_.runs.empty()) {
    paragraph_.line = at.line;
    paragraph_.offset = at.offset;
  }
  paragraph_.format = format;
  SplitBitmapReferences(paragraph_);
  page_.paragraphs.push_back(std::move(paragraph_));
  paragraph_ = Paragraph{};
  paragraph_kept_ = false;
}

void PageBuilder::EndPage(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.runs.empty()) EndParagraph(format, at);
  MarkPageStart(at);
  page_.ended_by_page = true;
  Deliver();
}

std::vector<Page> PageBuilder::Finish(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.runs.empty()) EndParagraph(format, at);
  if (!page_.paragraphs.empty() || !page_.footnotes.empty() || page_.elided_text) Deliver();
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
