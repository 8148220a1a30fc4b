#include "generator/Source_Lines.h"

#include "generator/Rtf_Escape.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TSourceLines::TSourceLines(std::string_view Source) {
  text_ = Source.substr(0, Source.find('\0'));
  if (platform::StartsWith(text_, kByteOrderMark)) {
    text_.remove_prefix(kByteOrderMark.size());
    utf8_ = true;
  } else {
    utf8_ = KindOfText(text_) == TTextKind::Utf8;
  }
}

TSourceLines::TSourceLines(const platform::StringList& Lines) : list_(&Lines) {
  if (Lines.Empty()) return;
  utf8_ = platform::StartsWith(Lines[0], kByteOrderMark);
  if (utf8_) return;
  // Lines split at ASCII bytes only, so the text is valid UTF-8 when every line is.
  bool high = false;
  for (size_t i = 0; i < Lines.Count(); ++i) {
    const TTextKind kind = KindOfText(Lines[i]);
    if (kind == TTextKind::Other) return;
    high = high || kind == TTextKind::Utf8;
  }
  utf8_ = high;
}

bool TSourceLines::Next(std::string_view& Line) {
  if (list_ != nullptr) {
    if (at_ >= list_->Count()) return false;
    Line = (*list_)[at_++];
    if (number_++ == 0) Line = platform::SkipByteOrderMark(Line);
    return true;
  }
  if (at_ >= text_.size()) return false;
  // A byte loop: CR LF, CR and LF each end a line.
  const char* const begin = text_.data() + at_;
  const char* const end = text_.data() + text_.size();
  const char* p = begin;
  while (p != end && *p != '\r' && *p != '\n') ++p;
  Line = std::string_view(begin, static_cast<size_t>(p - begin));
  if (p != end) {
    if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
    ++p;
  }
  at_ = static_cast<size_t>(p - text_.data());
  ++number_;
  return true;
}

}  // namespace scrivet::generator
