// Text: plain bytes and \'hh in the document's code page, \uN with its \ucN fallback
// characters, surrogate pairs, and where each character came from.

#include <algorithm>

#include "rtf/ReaderState.h"

namespace scrivet::rtf::detail {

void Reader::OnText(const Token& t) {
  std::string_view text = t.text;
  size_t at = t.offset;
  // Fallback characters are counted in bytes and may end inside the text: with one left, "?abc" at
  // offset 100 goes on as "abc" at 101.
  if (fallback_left_ > 0) {
    size_t skip = std::min(text.size(), static_cast<size_t>(fallback_left_));
    fallback_left_ -= static_cast<int32_t>(skip);
    text.remove_prefix(skip);
    at += skip;
    if (fallback_of_ == state_.destination)
      pages_.ExtendText(fallback_of_ == Destination::Footnote, at);
  }
  if (text.empty()) return;
  switch (state_.destination) {
    case Destination::FontTable:
    case Destination::ColourTable:
      TableText(text);
      return;
    case Destination::Skip:
      return;
    default:
      break;
  }
  // Plain text goes out in one piece, byte for byte. Not so while a lead byte waits: the first
  // byte here may be its second half.
  if (!decoder_.Waiting() && t.plain) {
    Emit(t, text, {at, at + text.size()}, true);
    return;
  }
  // Byte by byte, so each character keeps its own place in the source.
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<uint8_t>(text[i]);
    // A two-byte character starts at its lead byte: for bytes at 10 and 11, lead_begin_ stays 10
    // and the source is 10 up to 12.
    if (!decoder_.Waiting()) lead_begin_ = at + i;
    if (byte < 0x20 && !decoder_.Waiting()) {
      if (byte == '\t') Emit(t, "\t", {at + i, at + i + 1});
      continue;
    }
    decoded_.clear();
    decoder_.Decode(byte, decoded_);
    if (!decoded_.empty()) Emit(t, decoded_, {lead_begin_, at + i + 1});
  }
}

void Reader::OnByte(const Token& t) {
  if (!decoder_.Waiting()) lead_begin_ = t.offset;
  decoded_.clear();
  decoder_.Decode(t.byte, decoded_);
  if (decoded_.empty()) return;
  if (state_.destination == Destination::FontTable) {
    font_.name += decoded_;
    return;
  }
  Emit(t, decoded_, {lead_begin_, t.end});
}

// \uN: a signed 16-bit value; a surrogate pair comes as two \u words.
void Reader::Unicode(const Token& t) {
  int64_t value = t.param < 0 ? int64_t{t.param} + 65536 : int64_t{t.param};
  auto c = static_cast<char32_t>(value < 0 ? 0xFFFD : value);
  if (c >= 0xDC00 && c <= 0xDFFF && high_surrogate_ != 0) {
    c = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (c - 0xDC00);
    // Cleared first, or EmitChar would take it for an unpaired half and add U+FFFD.
    high_surrogate_ = 0;
    EmitChar(t, c, {high_surrogate_begin_, t.end});
  } else if (c >= 0xD800 && c <= 0xDBFF) {
    FlushPending(t);
    high_surrogate_ = c;
    high_surrogate_begin_ = t.offset;
  } else {
    EmitChar(t, c);
  }
  // Set after a high surrogate too, so the fallback between the two halves is skipped and does not
  // part them.
  fallback_left_ = state_.unicode_skip;
  fallback_of_ = state_.destination;
}

// A token read in place of the fallback characters of the \u before it.
void Reader::SkipFallback(const Token& t) {
  --fallback_left_;
  if (fallback_of_ == state_.destination) {
    pages_.ExtendText(fallback_of_ == Destination::Footnote, t.end);
  }
}

void Reader::GiveUpLead(const Token& t) {
  decoded_.clear();
  decoder_.Flush(decoded_);
  Emit(t, decoded_, {lead_begin_, lead_begin_ + 1});
}

void Reader::GiveUpPending(const Token& t) {
  FlushLead(t);
  if (high_surrogate_ != 0) {
    // Must be cleared before EmitChar, which would otherwise come back here without end.
    high_surrogate_ = 0;
    EmitChar(t, 0xFFFD, {high_surrogate_begin_, high_surrogate_begin_ + 1});
  }
}

void Reader::EmitChar(const Token& t, char32_t c) {
  EmitChar(t, c, {t.offset, t.end});
}

void Reader::EmitChar(const Token& t, char32_t c, SourceRange source) {
  if (high_surrogate_ != 0) FlushPending(t);
  if (c < 0x80) {
    char ascii = static_cast<char>(c);
    Emit(t, std::string_view(&ascii, 1), source);
    return;
  }
  std::string utf8;
  AppendUtf8(utf8, c);
  Emit(t, utf8, source);
}

void Reader::Emit(const Token& t, std::string_view utf8, SourceRange source, bool verbatim) {
  // Text after an unpaired high surrogate must follow its U+FFFD, so that goes out first. Callers
  // that complete or give up the surrogate clear it beforehand.
  if (high_surrogate_ != 0) FlushPending(t);
  switch (state_.destination) {
    case Destination::Body:
      pages_.AddText(utf8, state_.chars, {At(t), source, verbatim, state_.hotspot_word});
      return;
    case Destination::Footnote:
      pages_.AddFootnoteText(utf8, source, verbatim);
      return;
    case Destination::FontTable:
      font_.name += utf8;
      return;
    default:
      return;
  }
}

}  // namespace scrivet::rtf::detail
