#include "rtf/PageBuilder.h"

#include <algorithm>
#include <utility>

#include "rtf/Bitmaps.h"
#include "rtf/CodePage.h"

namespace scrivet::rtf {

void PageBuilder::AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) {
  MarkPageStart(place.at);
  if (lean_ && !CanBelongToLink(format)) {
    AddElided(utf8);
    return;
  }
  paragraph_kept_ = true;
  std::vector<Run>& runs = paragraph_.runs;
  if (runs.empty()) {
    paragraph_.line = place.at.line;
    paragraph_.offset = place.at.offset;
  }
  if (HasElided()) {
    // The text not kept still parts this run from the one before: an empty plain run.
    parked_.Park(runs.size(), elided_);
    runs.emplace_back();
    ClearElided();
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
  if (format.hidden && !lean_) run.origin.Add(run.text.size(), place.source, place.verbatim);
  run.text += utf8;
}

void PageBuilder::AddElided(std::string_view utf8) {
  if (utf8.empty()) return;
  if (!page_.elided_text && !IsBlank(utf8)) page_.elided_text = true;
  // Kept since the last kept run, for the footnote marks that may follow.
  elided_.Add(utf8);
}

void PageBuilder::ClearElided() {
  elided_.Clear();
}

void PageBuilder::StartFootnote(SourcePosition group) {
  MarkPageStart(group);
  Footnote note;
  note.paragraph = page_.paragraphs.size();
  note.line = group.line;
  note.offset = group.offset;
  std::vector<Run>& runs = paragraph_.runs;
  if (HasElided()) {
    // When the mark was all the text not kept, nothing parts the runs around it any more.
    note.mark = elided_.PopLast();
  } else if (!runs.empty() && parked_.Holds(runs.size() - 1)) {
    bool used_up = false;
    note.mark = parked_.PopLast(used_up);
    if (used_up) runs.pop_back();
  } else if (!runs.empty()) {
    Run& last = runs.back();
    note.mark = PopLastUtf8(last.text);
    if (!last.origin.pieces.empty() && last.origin.pieces.back().text_begin >= last.text.size()) {
      last.origin.pieces.pop_back();
    }
    if (last.text.empty()) runs.pop_back();
  }
  // Only context strings need the places of their characters; a lean reading keeps the text
  // of context strings and titles only.
  const bool context = note.mark == "#";
  footnote_origin_ = !lean_ && context;
  footnote_kept_ = !lean_ || context || note.mark == "$";
  page_.footnotes.push_back(std::move(note));
}

void PageBuilder::AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) {
  if (!footnote_kept_) return;
  Footnote& note = page_.footnotes.back();
  if (footnote_origin_) note.origin.Add(note.text.size(), source, verbatim);
  note.text += utf8;
}

void PageBuilder::EndFootnote(SourceRange group) {
  if (!page_.footnotes.empty()) page_.footnotes.back().group = group;
}

void PageBuilder::ExtendText(bool footnote, size_t end) {
  TextOrigin* origin = nullptr;
  if (footnote) {
    if (!page_.footnotes.empty()) origin = &page_.footnotes.back().origin;
  } else if (!HasElided() && !paragraph_.runs.empty() && paragraph_.runs.back().format.hidden) {
    // (Text not kept after the hidden run took the character; a full reading extends its
    // run, which is no hidden one.)
    origin = &paragraph_.runs.back().origin;
  }
  if (origin != nullptr) ExtendOriginPiece(origin->pieces, 0, end);
}

void PageBuilder::EndParagraph(const ParagraphFormat& format, SourcePosition at) {
  MarkPageStart(at);
  parked_.Clear();
  if (lean_ && !paragraph_kept_) {
    paragraph_ = Paragraph{};
    ClearElided();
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
  ClearElided();
}

void PageBuilder::EndPage(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.runs.empty() || HasElided()) EndParagraph(format, at);
  MarkPageStart(at);
  page_.ended_by_page = true;
  Deliver();
}

void PageBuilder::Finish(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.runs.empty() || HasElided()) EndParagraph(format, at);
  if (!page_.paragraphs.empty() || !page_.footnotes.empty() || page_.elided_text) Deliver();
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
