#pragma once
// A lean reading's text that is not kept, from the last kept run on: only what a footnote
// mark can be taken from, its last characters, so a long paragraph is not held twice.

#include <cstddef>
#include <string>
#include <string_view>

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

 private:
  static constexpr size_t kTail = 4096;
  std::string text_;
  bool cut_ = false;  // its beginning was dropped
};

}  // namespace scrivet::rtf
