#pragma once
// The part of a large formatted document that the view shows: a run of whole pages around the
// page being read, copied from the full document. The full document is kept but never laid
// out, so Qt lays out (and holds in memory) only the pages near the reader, in small steps,
// however large the document is. Positions in the shown document are those of the full one
// less Offset(): a copied page keeps its blocks, runs and formats exactly.

#include <QTextDocument>
#include <cstddef>
#include <memory>
#include <vector>

namespace scrivet::rtfview {

class PageWindow {
 public:
  // About how many characters the shown document holds (whole pages: at least the page read
  // and, where there are any, one page before it and one after it).
  static constexpr int kCharacters = 60000;

  explicit PageWindow(int characters = kCharacters) : characters_(characters) {}

  // Takes the full document and where each of its pages starts (-1: a page not shown); shows
  // nothing until Centre. Returns the document held before, for its owner to dispose of.
  std::unique_ptr<QTextDocument> Reset(std::unique_ptr<QTextDocument> full,
                                       const std::vector<int>& page_starts);
  void SetCharacters(int characters) { characters_ = characters; }

  // Fills shown with the pages around page (a page with a start) unless they are shown
  // already. True when shown was filled anew.
  bool Centre(size_t page, QTextDocument& shown);

  // Fills into with the one page (a page with a start), as a popup shows its topic.
  void CopyPage(size_t page, QTextDocument& into) const;

  // Position in the full document of position 0 of the shown one.
  int Offset() const;
  // Whether pages before or after the shown ones are held.
  bool HasBefore() const { return first_ > 0; }
  bool HasAfter() const { return end_ < starts_.size(); }
  // Whether the screen, from full-document position top to bottom, shows the first of the
  // shown pages with more before it, or the last with more after it.
  bool NearEdge(int top, int bottom) const;

 private:
  // The full document's position where the shown page k (an index into starts_) starts;
  // k == starts_.size(): the end of the document.
  int StartOf(size_t k) const;
  void Fill(QTextDocument& shown) const;
  // Fills into with the full document's blocks from position from up to to.
  void CopyRange(int from, int to, QTextDocument& into) const;

  int characters_;
  std::unique_ptr<QTextDocument> full_;
  std::vector<int> starts_;    // the starts of the pages shown, rising
  std::vector<size_t> pages_;  // their page numbers
  size_t first_ = 0;           // the shown run, as indices into starts_: [first_, end_)
  size_t end_ = 0;
  bool filled_ = false;
};

}  // namespace scrivet::rtfview
