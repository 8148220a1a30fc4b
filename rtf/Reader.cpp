/*
 * Drives the reading of a document: takes tokens one by one until the end, keeps a stack of group
 * states, and routes text, symbols and control words by the destination of the current group. An
 * opening brace saves state_ and goes on with a copy; the closing brace tells the sink what ended,
 * then restores the saved state. Body and footnote text goes to the sink, the font and colour
 * tables into the document itself. Problems are noted and reading goes on. Read moves the document
 * out at the end, so a Reader serves for one call.
 */
#include "rtf/Reader.h"

#include <utility>

#include "rtf/PageBuilder.h"
#include "rtf/ReaderState.h"

namespace scrivet::rtf {

namespace detail {

Document Reader::Read() {
  if (!bytes_.starts_with(kRtfStart)) {
    doc_.problems.push_back({Severity::Error, 1, 0, std::string(kNotRtfMessage)});
  }
  for (;;) {
    const Token t = tokens_.Next();
    if (t.kind == TokenKind::End) break;
    switch (t.kind) {
      case TokenKind::GroupOpen:
        Open(t);
        break;
      case TokenKind::GroupClose:
        Close(t);
        break;
      default:
        // Content counts only inside the document group and within the depth limit; braces are
        // followed everywhere, so the nesting count stays right.
        if (started_ && !closed_ && overflow_ == 0) Content(t);
        break;
    }
  }
  Finish();
  return std::move(doc_);
}

void Reader::Open(const Token& t) {
  fallback_left_ = 0;
  if (!started_) started_ = true;
  // At the limit a group is only counted: with 256 states saved, the next "{" makes overflow_ 1
  // and its "}" brings it back to 0 without touching saved_.
  if (saved_.size() >= kMaxGroupDepth) {
    ++overflow_;
    if (!once_[static_cast<size_t>(Once::DeepNesting)]) {
      ProblemOnce(Once::DeepNesting, Severity::Warning, t,
                  "groups nested deeper than " + std::to_string(kMaxGroupDepth) +
                      " levels: their content is skipped");
    }
    return;
  }
  FlushLead(t);
  saved_.push_back(state_);
  state_.group_start = true;
  state_.starred = false;
  state_.sets_hidden = false;
  state_.open_line = t.line;
  state_.open_offset = t.offset;
}

void Reader::Close(const Token& t) {
  fallback_left_ = 0;
  if (overflow_ > 0) {
    --overflow_;
    return;
  }
  if (saved_.empty()) {
    ProblemOnce(Once::StrayClose, Severity::Error, t,
                "unbalanced groups: this \"}\" closes no group");
    return;
  }
  if (state_.destination == Destination::FontTable) FinishFont();
  // A character still incomplete belongs to the closing group, so it goes out before the sink
  // hears of the group's end and before the outer destination and format come back.
  FlushPending(t);
  if (state_.sets_hidden && state_.destination == Destination::Body) {
    pages_.HiddenGroup({state_.open_offset, t.end});
  }
  if (state_.destination == Destination::Footnote &&
      saved_.back().destination == Destination::Body) {
    pages_.EndFootnote({state_.open_offset, t.end});
  }
  state_ = saved_.back();
  saved_.pop_back();
  state_.group_start = false;
  if (saved_.empty() && !closed_) {
    closed_ = true;
    end_offset_ = t.offset;
    end_line_ = t.line;
  }
}

void Reader::Content(const Token& t) {
  if (fallback_left_ > 0 && t.kind != TokenKind::Text) {
    SkipFallback(t);
    return;
  }
  // A lead byte may come as \'hh and its second byte as plain text, or the other way round, so
  // these two kinds leave it waiting. Another kind of token means the second byte will not come.
  if (t.kind != TokenKind::Hex && t.kind != TokenKind::Text) FlushLead(t);
  switch (t.kind) {
    case TokenKind::Text:
      OnText(t);
      break;
    case TokenKind::Hex:
      OnByte(t);
      break;
    case TokenKind::BadHex:
      ProblemOnce(Once::BadHex, Severity::Note, t,
                  "a \\' escape without two hex digits is skipped");
      break;
    case TokenKind::Binary:
      if (t.truncated) {
        ProblemOnce(Once::BinaryTruncated, Severity::Note, t,
                    "\\bin data runs past the end of the file");
      }
      break;
    case TokenKind::Symbol:
      OnSymbol(t);
      break;
    case TokenKind::Word:
      OnWord(t);
      break;
    default:
      break;
  }
  // \* does not count as content, so the word after it still stands at the group's start, where
  // Destinations turns the group into a skipped one.
  if (!(t.kind == TokenKind::Symbol && t.symbol == '*')) state_.group_start = false;
}

void Reader::OnSymbol(const Token& t) {
  switch (t.symbol) {
    case '\\':
    case '{':
    case '}':
      Emit(t, std::string_view(&t.symbol, 1), {t.offset, t.end});
      break;
    case '~':
      EmitChar(t, 0x00A0);
      break;
    case '_':
      EmitChar(t, 0x2011);
      break;
    case '*':
      if (state_.group_start) state_.starred = true;
      break;
    default:
      break;  // \- optional hyphen, \: index subentry, \| formula: nothing to show
  }
}

void Reader::OnWord(const Token& t) {
  Word word = LookUpWord(t.text);
  // \footnote is taken anywhere in its group, since formatting words may come before it; other
  // destination words count only at the start.
  if ((state_.group_start || word == Word::footnote) && Destinations(t, word)) return;
  if (word == Word::u) {
    Unicode(t);
    return;
  }
  switch (state_.destination) {
    case Destination::FontTable:
      FontTableWord(word, t);
      return;
    case Destination::ColourTable:
      ColourTableWord(word, t);
      return;
    case Destination::Skip:
      return;
    default:
      Formatting(t, word);
      return;
  }
}

// Handles a word that can open a destination; false when it turned out to be none.
bool Reader::Destinations(const Token& t, Word word) {
  if (state_.starred || state_.destination == Destination::Skip) {
    state_.destination = Destination::Skip;
    return true;
  }
  switch (word) {
    case Word::fonttbl:
      state_.destination = Destination::FontTable;
      return true;
    case Word::colortbl:
      state_.destination = Destination::ColourTable;
      colour_ = Colour{};
      colour_.automatic = true;
      return true;
    case Word::footnote:
      if (state_.destination == Destination::Body) {
        // StartFootnote takes the paragraph's last character as the mark, so a waiting one must
        // reach the body first, while the destination is still Body.
        FlushPending(t);
        pages_.StartFootnote({state_.open_line, state_.open_offset});
        state_.destination = Destination::Footnote;
      } else {
        state_.destination = Destination::Skip;
      }
      return true;
    default:
      if (!IsDestination(word)) return false;
      state_.destination = Destination::Skip;
      return true;
  }
}

}  // namespace detail

Document ReadDocument(std::string_view bytes) {
  return ReadDocument(bytes, nullptr, ReadMode::Full);
}

Document ReadDocument(std::string_view bytes, PageSink sink, ReadMode mode) {
  PageBuilder pages(std::move(sink), mode == ReadMode::Lean);
  Document document = detail::Reader(bytes, pages).Read();
  document.pages = pages.TakePages();
  return document;
}

Document ReadDocument(std::string_view bytes, ReaderSink& sink) {
  return detail::Reader(bytes, sink).Read();
}

}  // namespace scrivet::rtf
