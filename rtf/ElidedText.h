#pragma once
// A lean reading's text that is not kept, from the last kept run on: only what a footnote
// mark can be taken from, its last characters, so a long paragraph is not held twice.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"

namespace scrivet::rtf {

// Only blanks, tabs and line ends.
bool IsBlank(std::string_view s);

// Text of this format is hotspot text: double-underlined, struck out or underlined.
inline bool IsHotspotFormat(const CharFormat& format) {
  return format.double_underline || format.strike || format.underline;
}

// Text of this format can belong to a link: hidden text or hotspot text.
inline bool CanBelongToLink(const CharFormat& format) {
  return format.hidden || IsHotspotFormat(format);
}

class ElidedText {
 public:
  void Add(std::string_view utf8);
  // Some text came since the last Clear (and was not all taken as marks).
  bool Any() const { return !text_.empty() || cut_; }
  // Takes the last character off, "" when none is left.
  std::string PopLast();
  void Clear() {
    text_.clear();
    cut_ = false;
  }
  std::string_view Text() const { return text_; }
  bool Cut() const { return cut_; }

 private:
  static constexpr size_t kTail = 4096;
  std::string text_;
  bool cut_ = false;  // its beginning was dropped
};

// The text not kept that each empty plain run of a paragraph stands for. A full reading takes
// the marks of footnotes that follow one another off the runs before them, one character at a
// time, the plain runs included; a lean reading takes them from here once the kept runs after
// such an empty run gave theirs. Only the last empty run is ever taken from.
class ParkedText {
 public:
  // Keeps what `elided` holds for the empty run numbered `run`.
  void Park(size_t run, const ElidedText& elided);
  // Whether the run numbered `run` is the last empty run with text parked.
  bool Holds(size_t run) const { return !pieces_.empty() && pieces_.back().run == run; }
  // Takes the last character off the last empty run's text, "" when none is left; `used_up`
  // tells that nothing is left of it, so the run it stood for is gone too.
  std::string PopLast(bool& used_up);
  void Clear() {
    text_.clear();
    pieces_.clear();
  }

 private:
  struct Piece {
    size_t run = 0;
    size_t begin = 0;  // of its text in text_, which runs to the next piece or the end
    bool cut = false;  // the beginning of its text was dropped
  };
  std::string text_;
  std::vector<Piece> pieces_;
};

}  // namespace scrivet::rtf
