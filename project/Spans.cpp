/*
 * Finds the byte ranges of footnote characters, hidden text and hotspot words in one pass over the
 * tokens. Braces save and restore a State; other tokens go through Content, which turns them into
 * decoded characters or changes of state. The characters meet in Emit, which files them by
 * destination: into the footnote of the group, into the hidden run being collected, or, for
 * visible text, into the list of hotspot words that the next hidden run takes over. A hidden run
 * stays open across groups until visible text, a paragraph end, a footnote or the end of input
 * closes it.
 */
#include "project/Spans.h"

#include <algorithm>
#include <string>

#include "rtf/CodePage.h"
#include "rtf/ControlWords.h"
#include "rtf/Reader.h"
#include "rtf/Tokenizer.h"

namespace scrivet::project {

namespace {

using rtf::Token;
using rtf::TokenKind;
using rtf::Word;

// A new group inherits its destination, so groups nested in a skipped one are skipped as well.
enum class Destination { Body, Footnote, Skip };

// What a group saves and its closing brace restores: the reader's state, cut down to what
// decides where hidden and hotspot text stands.
struct State {
  Destination destination = Destination::Body;
  bool hidden = false;
  bool underline = false;
  bool double_underline = false;
  bool strike = false;
  bool hidden_set_here = false;  // \v on in this very group
  int32_t unicode_skip = 1;
  // Still true after \*, so that the word following it can decide the destination.
  bool group_start = true;
  bool starred = false;
  size_t open = 0;       // offset of the group's "{"
  size_t footnote = 0;   // Footnote: offset of the footnote group
  size_t hot_begin = 0;  // hotspot words in force: hot_words_[hot_begin, hot_end)
  size_t hot_end = 0;
  size_t chars_before = 0;  // characters emitted before the group opened
};

class SpanScanner {
 public:
  explicit SpanScanner(std::string_view bytes) : bytes_(bytes), tokens_(bytes) {}

  DocumentSpans Scan() {
    for (;;) {
      const Token t = tokens_.Next();
      if (t.kind == TokenKind::End) break;
      const size_t end = tokens_.Offset();
      if (t.kind == TokenKind::GroupOpen) {
        Open(t);
      } else if (t.kind == TokenKind::GroupClose) {
        // Content is taken up inside a group and above the depth limit; anything else is passed
        // over.
        Close(end);
      } else if (depth_ > 0 && overflow_ == 0) {
        Content(t, end);
      }
    }
    EndHidden();
    return std::move(spans_);
  }

 private:
  void Open(const Token& t) {
    fallback_left_ = 0;
    // Groups beyond the limit are counted and not saved. Close works the count off first, which
    // keeps each closing brace paired with the right saved state.
    if (saved_.size() >= rtf::kMaxGroupDepth) {
      ++overflow_;
      return;
    }
    ++depth_;
    saved_.push_back(state_);
    state_.group_start = true;
    state_.starred = false;
    state_.hidden_set_here = false;
    state_.open = t.offset;
    state_.chars_before = chars_;
  }

  void Close(size_t end) {
    fallback_left_ = 0;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (saved_.empty()) return;
    // The run began as the first text of this group. For "{\v abc}" chars_ has grown by 3 since
    // the brace and the run holds 3 characters, so the range from "{" to "}" is recorded. A
    // character of any other kind in the group makes the counts differ.
    if (hidden_ && hidden_group_open_ == state_.open && !hidden_group_closed_) {
      hidden_group_closed_ = true;
      // Clean when every character since the group opened is this hidden text.
      if (state_.hidden_set_here && chars_ - state_.chars_before == current_.chars.size()) {
        current_.group = ByteRange{state_.open, end};
      }
    }
    state_ = saved_.back();
    saved_.pop_back();
    --depth_;
    // Drops the hotspot words added inside the group; those of the outer state lie below its
    // hot_end and are untouched.
    hot_words_.resize(state_.hot_end);
    state_.group_start = false;
  }

  void Content(const Token& t, size_t end) {
    if (fallback_left_ > 0 && t.kind != TokenKind::Text) {
      --fallback_left_;
      ExtendLast(end);
      return;
    }
    switch (t.kind) {
      case TokenKind::Text:
        OnText(t);
        break;
      case TokenKind::Hex:
        Emit(t.offset, end, rtf::DecodeWindows1252(t.byte));
        break;
      case TokenKind::Symbol:
        OnSymbol(t, end);
        break;
      case TokenKind::Word:
        OnWord(t, end);
        break;
      default:
        break;
    }
    if (!(t.kind == TokenKind::Symbol && t.symbol == '*')) state_.group_start = false;
  }

  void OnText(const Token& t) {
    size_t skip = 0;
    if (fallback_left_ > 0) {
      skip = std::min(t.text.size(), static_cast<size_t>(fallback_left_));
      fallback_left_ -= static_cast<int32_t>(skip);
      ExtendLast(t.offset + skip);
    }
    for (size_t i = skip; i < t.text.size(); ++i) {
      // Unsigned, so that bytes from 0x80 up pass the test below; line breaks and other control
      // bytes give no character.
      auto byte = static_cast<uint8_t>(t.text[i]);
      if (byte == '\t' || byte >= 0x20) {
        Emit(t.offset + i, t.offset + i + 1, rtf::DecodeWindows1252(byte));
      }
    }
  }

  void OnSymbol(const Token& t, size_t end) {
    switch (t.symbol) {
      case '\\':
      case '{':
      case '}':
        Emit(t.offset, end, static_cast<char32_t>(t.symbol));
        break;
      case '~':
        Emit(t.offset, end, 0x00A0);
        break;
      case '_':
        Emit(t.offset, end, 0x2011);
        break;
      case '*':
        if (state_.group_start) state_.starred = true;
        break;
      default:
        break;
    }
  }

  void OnWord(const Token& t, size_t end) {
    const Word word = rtf::LookUpWord(t.text);
    if ((state_.group_start || word == Word::footnote) && Destinations(t, word)) return;
    if (state_.destination == Destination::Skip) return;
    if (word == Word::u) {
      int64_t value = t.param < 0 ? int64_t{t.param} + 65536 : int64_t{t.param};
      Emit(t.offset, end, static_cast<char32_t>(value < 0 ? 0xFFFD : value));
      // Set after Emit, whose last_ is what ExtendLast widens over the fallback.
      fallback_left_ = state_.unicode_skip;
      return;
    }
    Formatting(t, end, word);
  }

  // Returns true when the word has settled or kept the group's destination and must not act as
  // formatting.
  bool Destinations(const Token& t, Word word) {
    if (state_.starred || state_.destination == Destination::Skip) {
      state_.destination = Destination::Skip;
      return true;
    }
    if (word == Word::footnote) {
      if (state_.destination == Destination::Body) {
        EndHidden();
        // Only context strings are rewritten: the characters of other footnotes are not kept.
        state_.destination = last_body_ == '#' ? Destination::Footnote : Destination::Skip;
        state_.footnote = state_.open;
        // Creates the entry at once, so a # footnote without text is found too.
        if (last_body_ == '#') spans_.footnotes[state_.open];
        // The mark is used up: a second footnote directly after this one cannot take it again.
        last_body_ = 0;
      } else {
        state_.destination = Destination::Skip;
      }
      return true;
    }
    if (word == Word::fonttbl || word == Word::colortbl || rtf::IsDestination(word)) {
      state_.destination = Destination::Skip;
      return true;
    }
    (void)t;
    return false;
  }

  void Formatting(const Token& t, size_t end, Word word) {
    // "\v" and "\v1" switch on, "\v0" switches off.
    const bool on = !t.has_param || t.param != 0;
    switch (word) {
      case Word::par:
      case Word::sect:
      case Word::row:
        if (state_.destination == Destination::Body) last_body_ = 0;
        if (state_.destination == Destination::Footnote) {
          Emit(t.offset, end, '\n');
        } else {
          EndParagraph();
        }
        break;
      case Word::page:
        if (state_.destination == Destination::Body) {
          last_body_ = 0;
          EndParagraph();
        }
        break;
      case Word::line:
        Emit(t.offset, end, '\n');
        break;
      case Word::tab:
      case Word::cell:
        Emit(t.offset, end, '\t');
        break;
      case Word::plain:
        state_.hidden = state_.underline = state_.double_underline = state_.strike = false;
        // Empties the window without shrinking hot_words_, as outer groups may still refer to the
        // earlier words.
        state_.hot_begin = state_.hot_end;
        break;
      case Word::ul:
        state_.underline = on;
        if (on) state_.double_underline = false;
        if (on) AddHotWord(t.offset, end);
        break;
      case Word::uldb:
        state_.double_underline = on;
        if (on) state_.underline = false;
        if (on) AddHotWord(t.offset, end);
        break;
      case Word::ulnone:
        state_.underline = state_.double_underline = false;
        break;
      case Word::strike:
      case Word::striked:
        state_.strike = on;
        if (on) AddHotWord(t.offset, end);
        break;
      case Word::v:
        state_.hidden = on;
        if (on) state_.hidden_set_here = true;
        break;
      case Word::uc:
        state_.unicode_skip = std::max(t.param, 0);
        break;
      case Word::unknown:
        // \uld: dotted underline, no hotspot of its own but part of a hotspot's look.
        if (t.text == "uld" && on) AddHotWord(t.offset, end);
        break;
      default: {
        const char32_t c = rtf::CharacterOf(word);
        if (c != 0) Emit(t.offset, end, c);
        break;
      }
    }
  }

  void AddHotWord(size_t begin, size_t end) {
    hot_words_.resize(state_.hot_end);
    hot_words_.push_back({begin, end});
    state_.hot_end = hot_words_.size();
  }

  // The last character also covers the fallback bytes of its \u.
  void ExtendLast(size_t end) {
    if (last_ != nullptr) last_->end = end;
  }

  void Emit(size_t begin, size_t end, char32_t c) {
    // Counts characters of footnotes and skipped groups as well; Close relies on this to see that
    // a group holds more than its hidden text.
    ++chars_;
    // Cleared before anything is appended, since a growing vector would leave the pointer
    // dangling. It stays null for characters that are not kept, and their fallback is then
    // ignored.
    last_ = nullptr;
    if (state_.destination == Destination::Footnote) {
      FootnoteSpans& note = spans_.footnotes[state_.footnote];
      note.chars.push_back({begin, end, c});
      last_ = &note.chars.back();
      return;
    }
    if (state_.destination != Destination::Body) return;
    last_body_ = c;
    if (state_.hidden) {
      Hidden(begin, end, c);
      return;
    }
    EndHidden();
    if (state_.underline || state_.double_underline || state_.strike) {
      for (size_t i = state_.hot_begin; i < state_.hot_end; ++i) {
        const ByteRange word = hot_words_[i];
        // Each visible character comes through here, so a word already noted is recognised by its
        // offset.
        bool known = std::any_of(hotspot_.begin(), hotspot_.end(),
                                 [&](const ByteRange& r) { return r.begin == word.begin; });
        if (!known) hotspot_.push_back(word);
      }
    } else {
      // Plain visible text cuts the link between an earlier hotspot and hidden text that follows
      // later.
      hotspot_.clear();
    }
  }

  void Hidden(size_t begin, size_t end, char32_t c) {
    if (!hidden_) {
      hidden_ = true;
      current_ = HiddenSpans{};
      current_.hotspot_words = std::move(hotspot_);
      hotspot_.clear();
      first_ = begin;
      hidden_group_closed_ = false;
      // A group of its own: nothing else was emitted in it before.
      hidden_group_open_ = chars_ - 1 == state_.chars_before ? state_.open : kNone;
    } else if (hidden_group_closed_) {
      current_.group.reset();  // the hidden text goes on past its group
    }
    current_.chars.push_back({begin, end, c});
    last_ = &current_.chars.back();
  }

  void EndHidden() {
    if (!hidden_) return;
    hidden_ = false;
    if (!hidden_group_closed_) current_.group.reset();
    // The characters are about to move into spans_, so a late fallback must not reach them through
    // this pointer.
    last_ = nullptr;
    spans_.hidden[first_] = std::move(current_);
  }

  void EndParagraph() {
    EndHidden();
    hotspot_.clear();
  }

  static constexpr size_t kNone = static_cast<size_t>(-1);

  std::string_view bytes_;
  rtf::Tokenizer tokens_;
  DocumentSpans spans_;
  State state_;
  std::vector<State> saved_;
  size_t depth_ = 0;
  size_t overflow_ = 0;
  int32_t fallback_left_ = 0;
  size_t chars_ = 0;
  char32_t last_body_ = 0;  // the last character of the body: a footnote's mark
  CharSpan* last_ = nullptr;
  std::vector<ByteRange> hot_words_;
  std::vector<ByteRange> hotspot_;  // words of the visible hotspot text so far
  bool hidden_ = false;
  bool hidden_group_closed_ = false;
  size_t hidden_group_open_ = kNone;
  size_t first_ = 0;
  HiddenSpans current_;
};

}  // namespace

DocumentSpans ScanSpans(std::string_view bytes) {
  return SpanScanner(bytes).Scan();
}

}  // namespace scrivet::project
