/*
 * Turns the reader's callbacks into a topic for a page that has footnotes or non-blank text. Text
 * gathers in paragraph_ until the paragraph ends, when its links and bitmap names are taken out
 * and the buffer is cleared; footnote text gathers in notes_text_ until the page ends. Deliver
 * then reads the footnotes into topic_, moves the links and bitmaps in, and resets the page's
 * state. Text after the last page break reaches topics_ through Finish, so TakeTopics has to come
 * after it.
 */
#include "rtf/LinkSink.h"

#include <algorithm>
#include <iterator>

#include "rtf/ElidedText.h"
#include "rtf/Reader.h"

namespace scrivet::rtf {

std::vector<Topic> ReadLinkTopics(std::string_view bytes) {
  detail::LinkSink sink;
  ReadDocument(bytes, sink);
  return sink.TakeTopics();
}

namespace detail {

void LinkSink::AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) {
  MarkPageStart(place.at);
  // Outside hotspots the word is left empty: a change of word starts a new run, so keeping it
  // would part plain text of one format.
  const SourceRange word = IsHotspotFormat(format) ? place.hotspot_word : SourceRange{};
  if (format.hidden) {
    paragraph_.AddWithPlace(utf8, format, word, place.at, place.source, place.verbatim);
  } else {
    paragraph_.Add(utf8, format, word, place.at);
  }
}

void LinkSink::StartFootnote(SourcePosition group) {
  MarkPageStart(group);
  // The mark is the character just before the footnote group, already added to the paragraph as
  // text, so it is taken back out here. An empty paragraph or a character of several UTF-8 bytes
  // gives mark 0.
  const std::string mark = paragraph_.PopLast();
  Note note;
  note.mark = mark.size() == 1 ? mark[0] : '\0';
  note.begin = note.end = notes_text_.size();
  note.origin_begin = note.origin_end = note_origins_.size();
  note.line = group.line;
  note.offset = group.offset;
  notes_.push_back(note);
  note_kept_ = ReadsFootnoteText(std::string_view(&note.mark, 1));
}

void LinkSink::AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) {
  if (!note_kept_ || notes_.empty()) return;
  Note& note = notes_.back();
  // Done before the text is appended, while the size still tells where this piece starts: with
  // begin 10 and 14 bytes in the buffer, it starts at 4 of the note.
  if (note.mark == '#') {
    AddOriginPiece(note_origins_, note.origin_begin, notes_text_.size() - note.begin, source,
                   verbatim);
    note.origin_end = note_origins_.size();
  }
  notes_text_ += utf8;
  note.end = notes_text_.size();
}

void LinkSink::EndFootnote(SourceRange group) {
  if (!notes_.empty()) notes_.back().group = group;
}

void LinkSink::ExtendText(bool footnote, size_t end) {
  if (!footnote) {
    paragraph_.ExtendLastPlace(end);
    return;
  }
  if (!notes_.empty()) ExtendOriginPiece(note_origins_, notes_.back().origin_begin, end);
}

void LinkSink::EndParagraph(const ParagraphFormat&, SourcePosition at) {
  MarkPageStart(at);
  if (!content_ && !IsBlank(paragraph_.Text())) content_ = true;
  const std::vector<Run>& runs = paragraph_.Split();
  ForEachLinkTarget(runs, ParagraphRuns::IsHiddenText, [&](size_t first, size_t end, Hotspot kind) {
    AddLink(runs, first, end, kind);
  });
  for (const Run& run : runs) {
    if (run.bitmap) bitmaps_.emplace_back(paragraph_.TextOf(run));
  }
  // Counted after the links are made, so link.paragraph is 0 in the page's first paragraph. Clear
  // comes last because runs refers to storage inside paragraph_.
  ++paragraphs_;
  paragraph_.Clear();
}

// The link of hidden runs [first, end) after a hotspot of kind: as ReadTopic reads it.
void LinkSink::AddLink(const std::vector<Run>& runs, size_t first, size_t end, Hotspot kind) {
  const std::vector<TextOrigin::Piece>& places = paragraph_.Origins();
  TextOrigin origin;
  joined_.clear();
  for (size_t k = first; k < end; ++k) {
    const Run& run = runs[k];
    for (size_t p = run.origin_begin; p < run.origin_end; ++p) {
      const TextOrigin::Piece& piece = places[p];
      // Places count from the start of their run and are shifted to count from the start of the
      // joined target: after a first run of 3 bytes, a piece at 0 of the second goes to 3.
      origin.pieces.push_back({joined_.size() + piece.text_begin, piece.source, piece.verbatim});
    }
    joined_ += paragraph_.TextOf(run);
  }
  Link link = ParseLinkTarget(joined_, kind == Hotspot::Popup);
  link.line = runs[first].line;
  link.offset = runs[first].offset;
  link.paragraph = paragraphs_;
  // Walks back over the runs of the same hotspot kind. With plain text in run 0, a jump in runs 1
  // and 2 and its target in run 3, start ends at 1, target_run is 3 and end_run 4.
  size_t start = first;
  while (start > 0 && HotspotOf(runs[start - 1].format) == kind) --start;
  link.hotspot_run = start;
  link.target_run = first;
  link.end_run = end;
  link.target_origin = std::move(origin);
  PlaceTarget(link, joined_);
  for (size_t k = start; k < first; ++k) {
    const Run& run = runs[k];
    AddHotspotRun(link, paragraph_.TextOf(run), run.bitmap, run.placement, run.hotspot_word);
  }
  links_.push_back(std::move(link));
}

void LinkSink::EndPage(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.Empty()) EndParagraph(format, at);
  MarkPageStart(at);
  Deliver();
}

void LinkSink::Finish(const ParagraphFormat& format, SourcePosition at) {
  if (!paragraph_.Empty()) EndParagraph(format, at);
  Deliver();
}

void LinkSink::MarkPageStart(SourcePosition at) {
  if (page_started_) return;
  page_started_ = true;
  page_at_ = at;
}

// A page with footnotes, bitmaps or non-blank text is a topic.
void LinkSink::Deliver() {
  // A page that fails this test gives no topic but still takes a number, so topic_.page stays the
  // page's place in the document.
  if (!notes_.empty() || content_) {
    topic_.page = page_;
    topic_.line = page_at_.line;
    topic_.offset = page_at_.offset;
    const std::string_view texts = notes_text_;
    for (const Note& note : notes_) {
      note_origin_.pieces.assign(note_origins_.begin() + note.origin_begin,
                                 note_origins_.begin() + note.origin_end);
      const char mark[1] = {note.mark};
      ReadFootnote(topic_, std::string_view(mark, note.mark == '\0' ? 0 : 1),
                   texts.substr(note.begin, note.end - note.begin), note_origin_, note.group,
                   note.line, note.offset);
    }
    // Has to run while the links are still in links_, before they are moved out.
    PlaceHiddenGroups();
    topic_.links.assign(std::make_move_iterator(links_.begin()),
                        std::make_move_iterator(links_.end()));
    topic_.bitmaps.assign(std::make_move_iterator(bitmaps_.begin()),
                          std::make_move_iterator(bitmaps_.end()));
    topics_.push_back(std::move(topic_));
  }
  topic_ = Topic{};
  links_.clear();
  bitmaps_.clear();
  ++page_;
  page_started_ = false;
  page_at_ = SourcePosition{};
  paragraphs_ = 0;
  content_ = false;
  notes_.clear();
  notes_text_.clear();
  note_origins_.clear();
  note_kept_ = false;
  hidden_groups_.clear();
}

// Each link's hidden groups: of the page's groups that hold some of its target, the outermost,
// in order (as ReadTopic finds them), looked up in the groups sorted by where they begin
// rather than all of them tried for each link.
void LinkSink::PlaceHiddenGroups() {
  if (links_.empty() || hidden_groups_.empty()) return;
  std::vector<SourceRange>& groups = hidden_groups_;
  std::sort(groups.begin(), groups.end(),
            [](const SourceRange& a, const SourceRange& b) { return a.begin < b.begin; });
  // Nested groups leave the ends out of order, so a running maximum is kept, which never falls and
  // so allows a binary search.
  reach_.resize(groups.size());
  size_t furthest = 0;
  for (size_t g = 0; g < groups.size(); ++g)
    reach_[g] = furthest = std::max(furthest, groups[g].end);
  const auto starting_at = [&](size_t from, size_t at) {
    return static_cast<size_t>(
        std::lower_bound(groups.begin() + static_cast<std::ptrdiff_t>(from), groups.end(), at,
                         [](const SourceRange& g, size_t value) { return g.begin < value; }) -
        groups.begin());
  };
  for (Link& link : links_) {
    const SourceRange target = link.target_range;
    // Groups that begin before the target's end; of them, those that end after its start hold
    // some of it. The first of these is kept, then each that begins where the last one kept
    // ended or later (and so ends after the target's start too).
    const size_t before_end = starting_at(0, target.end);
    // The first group whose reach passes the target's start is the one that raised it, so it ends
    // after that start itself. Groups [10, 50), [20, 30) and [60, 70) give reach 50, 50, 70; a
    // target [25, 65) takes group 0, skips the nested one and then takes [60, 70).
    size_t g = static_cast<size_t>(std::upper_bound(reach_.begin(), reach_.end(), target.begin) -
                                   reach_.begin());
    while (g < before_end) {
      link.hidden_groups.push_back(groups[g]);
      // Searching from g + 1 makes the loop move on even past an empty group.
      g = starting_at(g + 1, groups[g].end);
    }
  }
}

}  // namespace detail
}  // namespace scrivet::rtf
