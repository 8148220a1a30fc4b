/*
 * Keeps the tail of passed-over text and hands its characters back from the end, from one running
 * text or from stretches parked by run number.
 */
#include "rtf/ElidedText.h"

#include <algorithm>
#include <cstdint>

#include "rtf/CodePage.h"

namespace scrivet::rtf {

bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

void ElidedText::Add(std::string_view utf8) {
  text_ += utf8;
  if (text_.size() > 2 * kTail) {
    // Past 8192 bytes, 4096 or fewer stay, so small additions rarely shift the buffer; skipping
    // 10xxxxxx bytes starts the tail on a whole character.
    size_t cut = text_.size() - kTail;
    while (cut < text_.size() && (static_cast<uint8_t>(text_[cut]) & 0xC0) == 0x80) ++cut;
    text_.erase(0, cut);
    cut_ = true;
  }
}

std::string ElidedText::PopLast() {
  return PopLastUtf8(text_);
}

void ParkedText::Park(size_t run, const ElidedText& elided) {
  pieces_.push_back({run, text_.size(), elided.Cut()});
  text_ += elided.Text();
}

std::string ParkedText::PopLast(bool& used_up) {
  // Needs a parked piece, since back() on an empty vector is undefined; Holds tells beforehand.
  const Piece& last = pieces_.back();
  std::string mark = text_.size() > last.begin ? PopLastUtf8(text_) : std::string();
  used_up = text_.size() == last.begin && !last.cut;
  if (used_up) pieces_.pop_back();
  return mark;
}

}  // namespace scrivet::rtf
