#pragma once
// A project linker's share of a reading: the topics of a document with every part and the
// places of what a linker rewrites (context strings, link targets, the hidden groups and
// hotspot words of links), read straight from the reader with no document model in between.
// What it gives is what ReadTopic (TopicParts::All) makes of each page of a full reading:
// every run of a paragraph is kept as a full reading keeps it (so footnote marks and bitmap
// references join text across runs as they do there), but as spans of one buffer reused from
// paragraph to paragraph (rtf/ParagraphRuns.h), and only the footnote text that topics read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/HelpTopics.h"
#include "rtf/ParagraphRuns.h"
#include "rtf/ReaderSink.h"

namespace scrivet::rtf {

// The topics of the document in bytes, as ReadTopic makes them of the pages of
// ReadDocument(bytes), with their page numbers.
std::vector<Topic> ReadLinkTopics(std::string_view bytes);

namespace detail {

class LinkSink final : public ReaderSink {
 public:
  void AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) override;
  void StartFootnote(SourcePosition group) override;
  void AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) override;
  void EndFootnote(SourceRange group) override;
  void ExtendText(bool footnote, size_t end) override;
  void HiddenGroup(SourceRange group) override { hidden_groups_.push_back(group); }
  void EndParagraph(const ParagraphFormat& format, SourcePosition at) override;
  void EndPage(const ParagraphFormat& format, SourcePosition at) override;
  void Finish(const ParagraphFormat& format, SourcePosition at) override;

  std::vector<Topic> TakeTopics() { return std::move(topics_); }

 private:
  using Run = ParagraphRuns::Run;
  // A footnote of the page. mark: its mark when that is one ASCII character, else 0. The text
  // of a footnote that topics read is notes_text_[begin, end); a # footnote's places are
  // note_origins_[origin_begin, origin_end), text_begin counted from begin.
  struct Note {
    char mark = 0;
    size_t begin = 0;
    size_t end = 0;
    size_t origin_begin = 0;
    size_t origin_end = 0;
    SourceRange group;
    size_t line = 1;
    size_t offset = 0;
  };

  void MarkPageStart(SourcePosition at);
  void AddLink(const std::vector<Run>& runs, size_t first, size_t end, Hotspot kind);
  void Deliver();
  void PlaceHiddenGroups();

  std::vector<Topic> topics_;
  // The paragraph.
  ParagraphRuns paragraph_;
  std::string joined_;
  // The page.
  size_t page_ = 0;  // its number
  bool page_started_ = false;
  SourcePosition page_at_;
  size_t paragraphs_ = 0;
  bool content_ = false;  // a paragraph held non-blank text or a bitmap
  Topic topic_;
  // Its links and bitmaps so far, moved into the topic at its end: a vector the size of each.
  std::vector<Link> links_;
  std::vector<std::string> bitmaps_;
  std::vector<Note> notes_;
  std::string notes_text_;
  std::vector<TextOrigin::Piece> note_origins_;
  bool note_kept_ = false;
  TextOrigin note_origin_;
  std::vector<SourceRange> hidden_groups_;
  std::vector<size_t> reach_;  // of hidden_groups_ sorted: the furthest end up to each
};

}  // namespace detail
}  // namespace scrivet::rtf
