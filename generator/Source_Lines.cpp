#include "generator/Source_Lines.h"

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
  if (!platform::NextLine(text_, at_, Line)) return false;
  ++number_;
  return true;
}

}  // namespace scrivet::generator
