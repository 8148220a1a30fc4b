#include "rtf/CheckSink.h"

namespace scrivet::rtf::detail {

void CheckSink::AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) {
  MarkPageStart(place.at);
  if (!CanBelongToLink(format)) {
    if (utf8.empty()) return;
    if (!elided_text_ && !IsBlank(utf8)) elided_text_ = true;
    elided_.Add(utf8);
    return;
  }
  paragraph_kept_ = true;
  if (elided_.Any()) {
    // The text not kept still parts this run from the one before: an empty plain run.
    parked_.Park(paragraph_.Runs().size(), elided_);
    paragraph_.AddEmptyRun();
    elided_.Clear();
  }
  const SourceRange word = IsHotspotFormat(format) ? place.hotspot_word : SourceRange{};
  paragraph_.Add(utf8, format, word, place.at);
}

// The last character before the footnote, taken off the text: of the text not kept when some
// came after the last run, else of the last run.
std::string CheckSink::PopMark() {
  if (elided_.Any()) return elided_.PopLast();
  if (paragraph_.Empty()) return {};
  if (parked_.Holds(paragraph_.Runs().size() - 1)) {
    bool used_up = false;
    std::string mark = parked_.PopLast(used_up);
    if (used_up) paragraph_.PopLast();  // the empty run it stood for
    return mark;
  }
  return paragraph_.PopLast();
}

void CheckSink::StartFootnote(SourcePosition group) {
  MarkPageStart(group);
  const std::string mark = PopMark();
  Note note;
  note.context = mark == "#";
  note.title = mark == "$";
  note.begin = note.end = notes_text_.size();
  note.line = group.line;
  note.offset = group.offset;
  notes_.push_back(note);
  note_kept_ = note.context || note.title;
}

void CheckSink::AddFootnoteText(std::string_view utf8, SourceRange, bool) {
  if (!note_kept_ || notes_.empty()) return;
  notes_text_ += utf8;
  notes_.back().end = notes_text_.size();
}

// Hidden text right after hotspot text is a link; the hotspot is of the run before it.
void CheckSink::ScanLinks(const std::vector<Run>& runs) {
  ForEachLinkTarget(runs, ParagraphRuns::IsHiddenText, [&](size_t first, size_t end, Hotspot kind) {
    std::string_view hidden = TextOf(runs[first]);
    if (end - first > 1) {
      joined_.clear();
      for (size_t k = first; k < end; ++k) joined_ += TextOf(runs[k]);
      hidden = joined_;
    }
    const LinkTargetParts parts = SplitLinkTarget(hidden, kind == Hotspot::Popup);
    PageLink link;
    link.kind = parts.kind;
    link.other_file = !parts.file.empty();
    link.begin = links_text_.size();
    links_text_ += parts.context;
    link.end = links_text_.size();
    link.line = runs[first].line;
    link.offset = runs[first].offset;
    links_.push_back(link);
  });
}

void CheckSink::EndParagraph(const ParagraphFormat&, SourcePosition at) {
  MarkPageStart(at);
  if (paragraph_kept_) {
    if (!kept_content_ && !IsBlank(paragraph_.Text())) kept_content_ = true;
    ScanLinks(paragraph_.Split());
  }
  ClearParagraph();
}

void CheckSink::ClearParagraph() {
  paragraph_.Clear();
  paragraph_kept_ = false;
  elided_.Clear();
  parked_.Clear();
}

void CheckSink::EndPage(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.Empty() || elided_.Any()) EndParagraph(format, at);
  MarkPageStart(at);
  Deliver();
}

void CheckSink::Finish(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.Empty() || elided_.Any()) EndParagraph(format, at);
  Deliver();
}

void CheckSink::MarkPageStart(SourcePosition at) {
  if (page_started_) return;
  page_started_ = true;
  page_at_ = at;
}

// A page with footnotes, text not kept or non-blank kept text is a topic.
void CheckSink::Deliver() {
  if (!notes_.empty() || elided_text_ || kept_content_) {
    const auto text_of = [&](const Note& note) {
      return TrimmedView(std::string_view(notes_text_).substr(note.begin, note.end - note.begin));
    };
    size_t contexts = 0;
    std::string_view title;
    for (const Note& note : notes_) {
      if (note.context) ++contexts;
      if (note.title) title = text_of(note);
    }
    checker_.StartTopic(page_at_.line, page_at_.offset, contexts, title);
    for (const Note& note : notes_) {
      if (note.context) checker_.Define(text_of(note), note.line, note.offset);
    }
    const std::string_view targets = links_text_;
    for (const PageLink& link : links_) {
      checker_.Resolve(link.kind, targets.substr(link.begin, link.end - link.begin),
                       link.other_file, link.line, link.offset);
    }
  }
  page_started_ = false;
  kept_content_ = false;
  elided_text_ = false;
  notes_.clear();
  notes_text_.clear();
  links_.clear();
  links_text_.clear();
}

}  // namespace scrivet::rtf::detail
