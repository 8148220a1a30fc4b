#pragma once
// The straight text view: the RTF source as plain characters in a fixed-pitch font, for
// reading, selecting and copying, never editing. It keeps the bytes and where each line starts,
// and decodes and paints only the lines on the screen, so a document of any size is shown at
// once and costs little more memory than its bytes.

#include <QAbstractScrollArea>
#include <string>
#include <vector>

#include "app/TextDecoding.h"

namespace scrivet::app {

// A document made ready for the straight text view, on any thread: its bytes, their encoding
// and where each line starts. Finding the lines of a large document takes a while, so it is
// done beside the window.
struct PlainText {
  std::string bytes;
  rtfview::TextEncoding encoding = rtfview::TextEncoding::Ascii;
  std::vector<size_t> starts{0};  // where each line starts in bytes
  size_t longest = 0;             // bytes of the longest line
};
PlainText PreparePlainText(std::string bytes);

class PlainView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PlainView(QWidget* parent = nullptr);

  // Shows the bytes (UTF-8 when they are valid UTF-8, else Windows-1252), lines ended by
  // CR LF or LF, from the top.
  void SetText(std::string bytes);
  // The same for a document prepared already.
  void SetPrepared(PlainText text);
  // The whole text, lines joined by "\n".
  QString toPlainText() const;
  size_t LineCount() const { return text_.starts.size(); }
  // The line as shown.
  QString Line(size_t index) const;

  // The selected text, lines joined by "\n"; empty when nothing is selected.
  QString SelectedText() const;
  void SelectAll();
  void Copy() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Spot {
    size_t line = 0;
    qsizetype column = 0;
    auto operator<=>(const Spot&) const = default;
  };
  Spot SpotAt(const QPoint& point) const;
  void UpdateScrollBars();
  int LineHeight() const;
  int CharWidth() const;

  PlainText text_;
  Spot anchor_;
  Spot caret_;
};

}  // namespace scrivet::app
