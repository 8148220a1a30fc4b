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
    size_t cut = text_.size() - kTail;
    while (cut < text_.size() && (static_cast<uint8_t>(text_[cut]) & 0xC0) == 0x80) ++cut;
    text_.erase(0, cut);
    cut_ = true;
  }
}

std::string ElidedText::PopLast() {
  return PopLastUtf8(text_);
}

}  // namespace scrivet::rtf
