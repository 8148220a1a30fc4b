#include "generator/Source_Lines.h"

#include <algorithm>

#include "generator/Rtf_Escape.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

SourceLines::SourceLines(std::string_view Source) {
  text_ = Source.substr(0, Source.find('\0'));
  if (platform::StartsWith(text_, kByteOrderMark)) {
    text_.remove_prefix(kByteOrderMark.size());
    utf8_ = true;
  } else {
    utf8_ = KindOfText(text_) == TextKind::Utf8;
  }
  cr_ = FindOrEnd('\r');
  lf_ = FindOrEnd('\n');
}

SourceLines::SourceLines(const platform::StringList& Lines) : list_(&Lines) {
  if (Lines.Empty()) return;
  utf8_ = platform::StartsWith(Lines[0], kByteOrderMark);
  if (utf8_) return;
  // Lines split at ASCII bytes only, so the text is valid UTF-8 when every line is.
  bool high = false;
  for (size_t i = 0; i < Lines.Count(); ++i) {
    const TextKind kind = KindOfText(Lines[i]);
    if (kind == TextKind::Other) return;
    high = high || kind == TextKind::Utf8;
  }
  utf8_ = high;
}

bool SourceLines::Next(std::string_view& Line) {
  if (list_ != nullptr) {
    if (at_ >= list_->Count()) return false;
    Line = (*list_)[at_++];
    if (number_++ == 0) Line = platform::SkipByteOrderMark(Line);
    return true;
  }
  if (at_ >= text_.size()) return false;
  // A line ends at the first CR or LF. Where the next of each lies is kept and searched again
  // (with memchr) only once the scan has passed it, so each is searched over the text once:
  // much faster than a byte loop over lines of a few dozen bytes, and linear however the
  // lines end.
  if (cr_ < at_) cr_ = FindOrEnd('\r');
  if (lf_ < at_) lf_ = FindOrEnd('\n');
  const size_t end = std::min(cr_, lf_);
  Line = text_.substr(at_, end - at_);
  at_ = end;
  if (at_ < text_.size()) {
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
  }
  ++number_;
  return true;
}

size_t SourceLines::FindOrEnd(char C) const {
  const size_t at = text_.find(C, at_);
  return at == std::string_view::npos ? text_.size() : at;
}

}  // namespace scrivet::generator
