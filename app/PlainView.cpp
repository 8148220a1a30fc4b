/*
 * Shows text read-only from its raw bytes and a table of line starts, so only the lines being
 * painted, measured or copied are decoded. PreparePlainText builds that table and SetPrepared puts
 * it on screen. Painting and mouse handling both turn columns into pixels by multiplying with one
 * character width, so they must change together. The selection lies between anchor_ and caret_, in
 * either order, and its users sort the two first.
 */
#include "app/PlainView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace scrivet::app {
namespace {

constexpr int kMargin = 4;

}  // namespace

PlainView::PlainView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The desktop's fixed-pitch font; where the platform names none, any fixed-pitch one.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setFixedPitch(true);
  // QFont holds only what was asked for, while QFontInfo tells what the platform picked. A font of
  // varying widths would put the highlight and the clicks beside the characters.
  if (!QFontInfo(fixed).fixedPitch())
    fixed.setFamilies({"monospace", "DejaVu Sans Mono", "Courier New"});
  setFont(fixed);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // paintEvent draws only highlights and text and relies on this fill to wipe what was there
  // before.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  SetText({});
}

// Finds the line starts in one pass: "ab\ncd" gives starts 0 and 3 and a longest line of 2. Text
// ending in a line feed gets an empty last line. starts.back() is read before the first push, so a
// new PlainText must already hold the first line's start. The length counts bytes, a carriage
// return included.
PlainText PreparePlainText(std::string bytes) {
  PlainText text;
  text.bytes = std::move(bytes);
  text.encoding = rtfview::EncodingOf(text.bytes);
  const std::string& b = text.bytes;
  for (size_t at = b.find('\n'); at != std::string::npos; at = b.find('\n', at + 1)) {
    text.longest = std::max(text.longest, at - text.starts.back());
    text.starts.push_back(at + 1);
  }
  text.longest = std::max(text.longest, b.size() - text.starts.back());
  return text;
}

void PlainView::SetText(std::string bytes) {
  SetPrepared(PreparePlainText(std::move(bytes)));
}

void PlainView::SetPrepared(PlainText text) {
  text_ = std::move(text);
  // Spots of the old text could lie past the end of the new one.
  anchor_ = caret_ = {};
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

QString PlainView::Line(size_t index) const {
  if (index >= text_.starts.size()) return {};
  const size_t start = text_.starts[index];
  // The next line's start less one leaves out the line feed, then a carriage return goes too: in
  // "ab\r\ncd" the first line's end moves from 3 to 2.
  size_t end = index + 1 < text_.starts.size() ? text_.starts[index + 1] - 1 : text_.bytes.size();
  if (end > start && text_.bytes[end - 1] == '\r') --end;
  return rtfview::DecodeText(std::string_view(text_.bytes).substr(start, end - start),
                             text_.encoding);
}

QString PlainView::toPlainText() const {
  QString text = rtfview::DecodeText(text_.bytes, text_.encoding);
  text.replace("\r\n", "\n");
  return text;
}

// Takes the tail of the first line, whole lines between and the head of the last, joined by plain
// line feeds whatever the bytes use. Columns are cut to the decoded length of their line.
QString PlainView::SelectedText() const {
  Spot from = std::min(anchor_, caret_);
  const Spot to = std::max(anchor_, caret_);
  if (from == to) return {};
  QStringList lines;
  for (size_t line = from.line; line <= to.line && line < text_.starts.size(); ++line) {
    const QString text = Line(line);
    const qsizetype first = line == from.line ? std::min(from.column, text.size()) : 0;
    const qsizetype last = line == to.line ? std::min(to.column, text.size()) : text.size();
    lines << text.mid(first, last - first);
  }
  return lines.join('\n');
}

void PlainView::SelectAll() {
  anchor_ = {};
  caret_ = {text_.starts.size() - 1, Line(text_.starts.size() - 1).size()};
  viewport()->update();
}

void PlainView::Copy() const {
  const QString text = SelectedText();
  // An empty selection leaves the clipboard as it was.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

int PlainView::LineHeight() const {
  // SpotAt and UpdateScrollBars divide by this, so it may not be zero; the same goes for
  // CharWidth.
  return std::max(1, fontMetrics().lineSpacing());
}

int PlainView::CharWidth() const {
  return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

// The vertical bar counts lines, the horizontal one pixels. With 100 lines and 20 visible the
// vertical range ends at 80, which puts the last line in the bottom row. The width is worked out
// in 64 bits because a very long line times the character width can exceed an int.
void PlainView::UpdateScrollBars() {
  const int visible = std::max(1, viewport()->height() / LineHeight());
  const auto lines = static_cast<int>(std::min<size_t>(text_.starts.size(), INT32_MAX / 2));
  verticalScrollBar()->setRange(0, std::max(0, lines - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  const auto width = static_cast<qint64>(text_.longest) * CharWidth() + 2 * kMargin;
  horizontalScrollBar()->setRange(
      0, static_cast<int>(std::clamp<qint64>(width - viewport()->width(), 0, INT32_MAX / 2)));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(CharWidth());
}

void PlainView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void PlainView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const int height = LineHeight();
  const int char_width = CharWidth();
  const int ascent = fontMetrics().ascent();
  const int x0 = kMargin - horizontalScrollBar()->value();
  const Spot from = std::min(anchor_, caret_);
  const Spot to = std::max(anchor_, caret_);
  const auto first = static_cast<size_t>(verticalScrollBar()->value());
  for (size_t line = first, row = 0; line < text_.starts.size(); ++line, ++row) {
    const int y = static_cast<int>(row) * height;
    if (y > viewport()->height()) break;
    QString text = Line(line);
    if (from != to && line >= from.line && line <= to.line) {
      const qsizetype start = line == from.line ? from.column : 0;
      // A line whose break is selected too gets one more cell, so selected empty lines can be
      // seen.
      const qsizetype end = line == to.line ? to.column : text.size() + 1;
      painter.fillRect(
          QRect(x0 + static_cast<int>(start) * char_width, y,
                static_cast<int>(std::max<qsizetype>(end - start, 0)) * char_width, height),
          palette().highlight());
    }
    // A tab is drawn as one space to keep one character per column, as SpotAt assumes. Only this
    // local copy changes, so copied text keeps its tabs.
    text.replace('\t', ' ');
    painter.setPen(palette().text().color());
    painter.drawText(x0, y + ascent, text);
  }
}

// Gives the text position nearest to a point, cut to the visible top, the last line and the line's
// length. Adding half a character rounds to the closer gap: at width 8, x = 11 gives column 1 and
// x = 12 gives column 2.
PlainView::Spot PlainView::SpotAt(const QPoint& point) const {
  const qint64 row = std::max(0, point.y()) / LineHeight() + verticalScrollBar()->value();
  Spot spot;
  spot.line = std::min<size_t>(static_cast<size_t>(row), text_.starts.size() - 1);
  const int x = std::max(0, point.x() - kMargin + horizontalScrollBar()->value());
  spot.column = std::min<qsizetype>((x + CharWidth() / 2) / CharWidth(), Line(spot.line).size());
  return spot;
}

void PlainView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  caret_ = SpotAt(event->position().toPoint());
  // With Shift held the anchor stays, so the click extends the selection; otherwise the selection
  // collapses to the click.
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = caret_;
  viewport()->update();
}

void PlainView::mouseMoveEvent(QMouseEvent* event) {
  // Move events carry no button of their own, so the held buttons are checked. Only the caret
  // follows the drag.
  if (!(event->buttons() & Qt::LeftButton)) return;
  caret_ = SpotAt(event->position().toPoint());
  viewport()->update();
}

void PlainView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else {
    // Moving keys scroll; nothing else does anything in a view that is only read.
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
      case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
      case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
      case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
      case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
      case Qt::Key_Home:
        bar->setValue(0);
        break;
      case Qt::Key_End:
        bar->setValue(bar->maximum());
        break;
      case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
      case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
      default:
        // Returns before accept() below, so the base class decides what becomes of a key not
        // handled here.
        return QAbstractScrollArea::keyPressEvent(event);
    }
  }
  event->accept();
}

}  // namespace scrivet::app
