#pragma once
// The help-source check's share of a reading: what the reader hands on goes straight into the
// checker, page by page, with no document model in between. It reads as a lean page builder
// (rtf/PageBuilder.h) does and finds the same topics and links (rtf/HelpTopics.h): of each
// paragraph only the hidden and hotspot text, with the plain text between them as an empty
// run; of each page the text of its # and $ footnotes. Its buffers are reused from paragraph
// to paragraph and page to page, so reading allocates almost nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Checker.h"
#include "rtf/ElidedText.h"
#include "rtf/HelpTopics.h"
#include "rtf/ParagraphRuns.h"
#include "rtf/ReaderSink.h"

namespace scrivet::rtf::detail {

class CheckSink final : public ReaderSink {
 public:
  explicit CheckSink(Checker& checker) : checker_(checker) {}

  void AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) override;
  void StartFootnote(SourcePosition group) override;
  void AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) override;
  // Positions and hidden groups are no part of the check.
  void EndFootnote(SourceRange) override {}
  void ExtendText(bool, size_t) override {}
  void HiddenGroup(SourceRange) override {}
  void EndParagraph(const ParagraphFormat& format, SourcePosition at) override;
  void EndPage(const ParagraphFormat& format, SourcePosition at) override;
  void Finish(const ParagraphFormat& format, SourcePosition at) override;

 private:
  using Run = ParagraphRuns::Run;
  // A footnote of the page; a kept one's text is notes_text_[begin, end).
  struct Note {
    bool context = false;  // "#"
    bool title = false;    // "$"
    size_t begin = 0;
    size_t end = 0;
    size_t line = 1;
    size_t offset = 0;
  };
  // A link of the page, checked when the page turns out to be a topic; its context string is
  // links_text_[begin, end).
  struct PageLink {
    LinkKind kind = LinkKind::Jump;
    bool other_file = false;
    size_t begin = 0;
    size_t end = 0;
    size_t line = 1;
    size_t offset = 0;
  };

  std::string_view TextOf(const Run& run) const { return paragraph_.TextOf(run); }
  void MarkPageStart(SourcePosition at);
  std::string PopMark();
  void ScanLinks(const std::vector<Run>& runs);
  void ClearParagraph();
  void Deliver();

  Checker& checker_;
  // The paragraph: its kept runs, with an empty run where text not kept parts them.
  ParagraphRuns paragraph_;
  std::string joined_;
  bool paragraph_kept_ = false;  // it holds kept text
  ElidedText elided_;
  ParkedText parked_;  // the text not kept that the empty runs stand for
  // The page.
  bool page_started_ = false;
  SourcePosition page_at_;
  bool kept_content_ = false;  // a paragraph held non-blank kept text or a bitmap
  bool elided_text_ = false;   // non-blank text not kept
  std::vector<Note> notes_;
  std::string notes_text_;
  bool note_kept_ = true;
  std::vector<PageLink> links_;
  std::string links_text_;
};

}  // namespace scrivet::rtf::detail
