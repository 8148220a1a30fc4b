#pragma once
// The lines of a unit as the scanner takes them, one after another: views into the unit's text
// (split only as far as the scan goes, so the part after "implementation" is never split) or
// into the entries of a line list. Also tells whether the unit is read as UTF-8: it starts with
// a UTF-8 byte order mark, or its text is valid UTF-8 and holds a byte of 128 or above.

#include <string_view>

#include "platform/StringList.h"

namespace scrivet::generator {

class SourceLines {
 public:
  // The text of a unit file: it ends at its first NUL; a leading byte order mark is skipped.
  explicit SourceLines(std::string_view Source);
  // Lines already split; the first may still start with a byte order mark.
  explicit SourceLines(const platform::StringList& Lines);

  bool Utf8() const { return utf8_; }
  // The next line, without its line end; false when no line is left.
  bool Next(std::string_view& Line);
  // The number (from 1) of the line that Next gave last.
  size_t LineNumber() const { return number_; }

 private:
  const platform::StringList* list_ = nullptr;
  std::string_view text_;
  size_t at_ = 0;  // into text_, or the index of the next entry of list_
  size_t number_ = 0;
  bool utf8_ = false;
  // The text's next CR and next LF at or after the line that Next gives next (the text's size
  // where none is left).
  size_t cr_ = 0;
  size_t lf_ = 0;
  size_t FindOrEnd(char C) const;
};

}  // namespace scrivet::generator
