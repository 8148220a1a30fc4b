/*
 * Keeps a full document aside and copies a run of its pages into the document on screen. Reset
 * records where the pages start, Centre picks the run around a page and refills the shown document
 * only when the run changes, and CopyPage copies a single page without touching the run. Page
 * numbers are looked up in pages_, and the index found there is what starts_, first_ and end_ work
 * with.
 */
#include "app/PageWindow.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace scrivet::rtfview {

std::unique_ptr<QTextDocument> PageWindow::Reset(std::unique_ptr<QTextDocument> full,
                                                 const std::vector<int>& page_starts) {
  std::unique_ptr<QTextDocument> previous = std::move(full_);
  full_ = std::move(full);
  starts_.clear();
  pages_.clear();
  // Both lists grow together and in page order, which the binary searches need: {0, -1, 500} gives
  // starts_ {0, 500} and pages_ {0, 2}.
  for (size_t page = 0; page < page_starts.size(); ++page) {
    if (page_starts[page] < 0) continue;
    starts_.push_back(page_starts[page]);
    pages_.push_back(page);
  }
  first_ = end_ = 0;
  filled_ = false;
  return previous;
}

int PageWindow::StartOf(size_t k) const {
  if (k < starts_.size()) return starts_[k];
  return full_ ? full_->characterCount() : 0;
}

int PageWindow::Offset() const {
  return starts_.empty() ? 0 : StartOf(first_);
}

bool PageWindow::NearEdge(int top, int bottom) const {
  if (!filled_ || end_ <= first_) return false;
  // True while the top lies in the first shown page or the bottom in the last, but only on a side
  // where more pages are held.
  return (HasBefore() && top < StartOf(first_ + 1)) || (HasAfter() && bottom >= StartOf(end_ - 1));
}

bool PageWindow::Centre(size_t page, QTextDocument& shown) {
  if (full_ == nullptr) return false;
  size_t first = 0;
  size_t end = starts_.size();
  if (!starts_.empty()) {
    const auto at = std::lower_bound(pages_.begin(), pages_.end(), page);
    // A page without a start falls to the next one that has one, or to the last.
    const size_t k = std::min(static_cast<size_t>(at - pages_.begin()), starts_.size() - 1);
    // Half the characters after the page's start, half before it, in whole pages.
    const int half = characters_ / 2;
    // With 60000 characters, pages of 10000 and k = 5 of 20, end grows from 7 to 8 and first drops
    // from 4 to 2: pages 2 to 7 are shown.
    end = std::min(k + 2, starts_.size());
    while (end < starts_.size() && StartOf(end) - StartOf(k) < half) ++end;
    first = k > 0 ? k - 1 : 0;
    while (first > 0 && StartOf(k) - StartOf(first) < half) --first;
  }
  if (filled_ && first == first_ && end == end_) return false;
  first_ = first;
  end_ = end;
  filled_ = true;
  Fill(shown);
  return true;
}

void PageWindow::Fill(QTextDocument& shown) const {
  CopyRange(Offset(), StartOf(end_), shown);
}

void PageWindow::CopyPage(size_t page, QTextDocument& into) const {
  const auto at = std::lower_bound(pages_.begin(), pages_.end(), page);
  if (full_ == nullptr || at == pages_.end() || *at != page) return;
  const size_t k = static_cast<size_t>(at - pages_.begin());
  CopyRange(StartOf(k), StartOf(k + 1), into);
}

void PageWindow::CopyRange(int from, int to, QTextDocument& shown) const {
  shown.clear();
  shown.setUndoRedoEnabled(false);
  QSet<QString> pictures;
  QTextCursor cursor(&shown);
  cursor.beginEditBlock();
  bool first = true;
  for (QTextBlock block = full_->findBlock(from); block.isValid() && block.position() < to;
       block = block.next()) {
    // A cleared document already has one empty block. Inserting another for the first copied block
    // would shift every position by one against Offset().
    if (first) {
      cursor.setBlockFormat(block.blockFormat());
      cursor.setBlockCharFormat(block.charFormat());
      first = false;
    } else {
      cursor.insertBlock(block.blockFormat(), block.charFormat());
    }
    for (auto run = block.begin(); !run.atEnd(); ++run) {
      const QTextFragment fragment = run.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        // The picture's resource goes with it, once.
        const QString name = format.toImageFormat().name();
        if (!pictures.contains(name)) {
          pictures.insert(name);
          shown.addResource(QTextDocument::ImageResource, QUrl(name),
                            full_->resource(QTextDocument::ImageResource, QUrl(name)));
        }
      }
      cursor.insertText(fragment.text(), format);
    }
  }
  cursor.endEditBlock();
}

}  // namespace scrivet::rtfview
