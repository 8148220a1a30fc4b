#include "rtf/Reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rtf/CodePage.h"
#include "rtf/ControlWords.h"
#include "rtf/PageBuilder.h"
#include "rtf/Tokenizer.h"

namespace scrivet::rtf {

namespace {

Colour AutomaticColour() {
  Colour colour;
  colour.automatic = true;
  return colour;
}

SourcePosition At(const Token& t) {
  return {t.line, t.offset};
}

enum class Destination { Body, Footnote, FontTable, ColourTable, Skip };

// What a group saves and its closing brace restores.
struct State {
  Destination destination = Destination::Body;
  CharFormat chars;
  ParagraphFormat paragraph;
  int32_t unicode_skip = 1;  // \uc: fallback characters after each \u
  bool group_start = true;   // nothing read in the group yet, so a destination word may come
  bool starred = false;      // \* opened the group: an optional destination, skipped
  size_t open_line = 1;
  size_t open_offset = 0;
};

// Notes the reader gives only once per document, so a broken file cannot flood the list.
enum class Once { BadHex, BinaryTruncated, CodePage, DeepNesting, StrayClose, Count };

class Reader {
 public:
  Reader(std::string_view bytes, PageSink sink)
      : bytes_(bytes), tokens_(bytes), pages_(std::move(sink)) {}

  Document Read();

 private:
  void Open(const Token& t);
  void Close(const Token& t);
  void Content(const Token& t);
  void OnText(const Token& t);
  void OnSymbol(const Token& t);
  void OnWord(const Token& t);
  bool Destinations(const Token& t, Word word);
  void Formatting(const Token& t, Word word);
  void FontTableWord(Word word, const Token& t);
  void Unicode(const Token& t);

  void Emit(const Token& t, std::string_view utf8);
  void EmitChar(const Token& t, char32_t c);
  void FlushSurrogate(const Token& t);
  void FinishFont();
  void Problem(Severity severity, const Token& t, std::string message);
  void ProblemOnce(Once kind, Severity severity, const Token& t, std::string_view message);
  void Finish();

  std::string_view bytes_;
  Tokenizer tokens_;
  Document doc_;
  State state_;
  std::vector<State> saved_;
  size_t overflow_ = 0;  // groups open beyond kMaxGroupDepth
  bool started_ = false;
  bool closed_ = false;
  bool once_[static_cast<size_t>(Once::Count)] = {};
  size_t end_offset_ = 0;  // of the "}" that closes the document group
  size_t end_line_ = 1;
  int32_t fallback_left_ = 0;
  char32_t high_surrogate_ = 0;
  std::string decoded_;
  PageBuilder pages_;
  Font font_;
  bool font_open_ = false;
  Colour colour_;
};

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
  if (saved_.size() >= kMaxGroupDepth) {
    ++overflow_;
    if (!once_[static_cast<size_t>(Once::DeepNesting)]) {
      ProblemOnce(Once::DeepNesting, Severity::Warning, t,
                  "groups nested deeper than " + std::to_string(kMaxGroupDepth) +
                      " levels: their content is skipped");
    }
    return;
  }
  saved_.push_back(state_);
  state_.group_start = true;
  state_.starred = false;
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
  if (state_.destination == Destination::Body || state_.destination == Destination::Footnote) {
    FlushSurrogate(t);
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
    --fallback_left_;
    return;
  }
  switch (t.kind) {
    case TokenKind::Text:
      OnText(t);
      break;
    case TokenKind::Hex:
      EmitChar(t, DecodeWindows1252(t.byte));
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
  if (!(t.kind == TokenKind::Symbol && t.symbol == '*')) state_.group_start = false;
}

void Reader::OnText(const Token& t) {
  std::string_view text = t.text;
  if (fallback_left_ > 0) {
    size_t skip = std::min(text.size(), static_cast<size_t>(fallback_left_));
    fallback_left_ -= static_cast<int32_t>(skip);
    text.remove_prefix(skip);
  }
  if (text.empty()) return;
  switch (state_.destination) {
    case Destination::FontTable:
      for (char c : text) {
        if (c == ';') {
          FinishFont();
        } else {
          AppendUtf8(font_.name, DecodeWindows1252(static_cast<uint8_t>(c)));
        }
      }
      return;
    case Destination::ColourTable:
      for (char c : text) {
        if (c != ';') continue;
        doc_.colours.push_back(colour_);
        colour_ = AutomaticColour();
      }
      return;
    case Destination::Skip:
      return;
    default:
      break;
  }
  bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<uint8_t>(c) >= 0x20 && static_cast<uint8_t>(c) < 0x80;
  });
  if (plain) {
    Emit(t, text);
    return;
  }
  decoded_.clear();
  for (char c : text) {
    auto byte = static_cast<uint8_t>(c);
    if (byte == '\t') {
      decoded_ += '\t';
    } else if (byte >= 0x20) {
      AppendUtf8(decoded_, DecodeWindows1252(byte));
    }
  }
  Emit(t, decoded_);
}

void Reader::OnSymbol(const Token& t) {
  switch (t.symbol) {
    case '\\':
    case '{':
    case '}':
      Emit(t, std::string_view(&t.symbol, 1));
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
  if ((state_.group_start || word == Word::footnote) && Destinations(t, word)) return;
  if (word == Word::u) {
    Unicode(t);
    return;
  }
  if (state_.destination == Destination::FontTable) {
    FontTableWord(word, t);
    return;
  }
  if (state_.destination == Destination::ColourTable) {
    int32_t value = std::clamp(t.param, 0, 255);
    if (word == Word::red) colour_.red = static_cast<uint8_t>(value);
    if (word == Word::green) colour_.green = static_cast<uint8_t>(value);
    if (word == Word::blue) colour_.blue = static_cast<uint8_t>(value);
    if (word == Word::red || word == Word::green || word == Word::blue) colour_.automatic = false;
    return;
  }
  if (state_.destination == Destination::Skip) return;
  Formatting(t, word);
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
      colour_ = AutomaticColour();
      return true;
    case Word::footnote:
      if (state_.destination == Destination::Body) {
        FlushSurrogate(t);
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

void Reader::FontTableWord(Word word, const Token& t) {
  if (word == Word::f) {
    FinishFont();
    font_ = Font{};
    font_.number = t.param;
    font_open_ = true;
    return;
  }
  std::string_view family = FontFamily(word);
  if (!family.empty()) font_.family = std::string(family);
}

void Reader::Formatting(const Token& t, Word word) {
  bool on = !t.has_param || t.param != 0;
  CharFormat& c = state_.chars;
  ParagraphFormat& p = state_.paragraph;
  switch (word) {
    case Word::par:
    case Word::sect:
    case Word::row:
      if (state_.destination == Destination::Footnote) {
        EmitChar(t, '\n');
      } else {
        pages_.EndParagraph(state_.paragraph, At(t));
      }
      break;
    case Word::page:
      if (state_.destination == Destination::Body) pages_.EndPage(state_.paragraph, At(t));
      break;
    case Word::line:
      EmitChar(t, '\n');
      break;
    case Word::tab:
    case Word::cell:
      EmitChar(t, '\t');
      break;
    case Word::ansi:
      doc_.code_page = kWindows1252;
      break;
    case Word::ansicpg:
    case Word::mac:
    case Word::pc:
    case Word::pca: {
      int page = word == Word::ansicpg ? t.param : CodePageOf(word);
      doc_.code_page = page;
      if (page != kWindows1252 && !once_[static_cast<size_t>(Once::CodePage)]) {
        ProblemOnce(Once::CodePage, Severity::Note, t,
                    "code page " + std::to_string(page) + " is read as Windows-1252");
      }
      break;
    }
    case Word::deff:
      doc_.default_font = t.param;
      c.font = t.param;
      break;
    case Word::plain:
      c = CharFormat{};
      c.font = doc_.default_font;
      break;
    case Word::pard:
      p = ParagraphFormat{};
      break;
    case Word::b:
      c.bold = on;
      break;
    case Word::i:
      c.italic = on;
      break;
    case Word::ul:
      c.underline = on;
      if (on) c.double_underline = false;
      break;
    case Word::uldb:
      c.double_underline = on;
      if (on) c.underline = false;
      break;
    case Word::ulnone:
      c.underline = c.double_underline = false;
      break;
    case Word::strike:
    case Word::striked:
      c.strike = on;
      break;
    case Word::v:
      c.hidden = on;
      break;
    case Word::f:
      c.font = t.param;
      break;
    case Word::fs:
      c.size = t.param > 0 ? std::min(t.param, 3276) : 24;
      break;
    case Word::cf:
      c.colour = std::max(t.param, 0);
      break;
    case Word::super:
      c.superscript = true;
      c.subscript = false;
      break;
    case Word::sub:
      c.subscript = true;
      c.superscript = false;
      break;
    case Word::nosupersub:
      c.superscript = c.subscript = false;
      break;
    case Word::up:
      c.superscript = t.param > 0;
      break;
    case Word::dn:
      c.subscript = t.param > 0;
      break;
    case Word::uc:
      state_.unicode_skip = std::max(t.param, 0);
      break;
    case Word::li:
      p.left_indent = t.param;
      break;
    case Word::fi:
      p.first_indent = t.param;
      break;
    case Word::ql:
      p.alignment = Alignment::Left;
      break;
    case Word::qc:
      p.alignment = Alignment::Centre;
      break;
    case Word::qr:
      p.alignment = Alignment::Right;
      break;
    case Word::qj:
      p.alignment = Alignment::Justified;
      break;
    case Word::keepn:
      p.keep_next = on;
      break;
    default: {
      char32_t c32 = CharacterOf(word);
      if (c32 != 0) EmitChar(t, c32);
      break;
    }
  }
}

// \uN: a signed 16-bit value; a surrogate pair comes as two \u words.
void Reader::Unicode(const Token& t) {
  int64_t value = t.param < 0 ? int64_t{t.param} + 65536 : int64_t{t.param};
  auto c = static_cast<char32_t>(value < 0 ? 0xFFFD : value);
  if (c >= 0xDC00 && c <= 0xDFFF && high_surrogate_ != 0) {
    c = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (c - 0xDC00);
    high_surrogate_ = 0;
    EmitChar(t, c);
  } else if (c >= 0xD800 && c <= 0xDBFF) {
    FlushSurrogate(t);
    high_surrogate_ = c;
  } else {
    EmitChar(t, c);
  }
  fallback_left_ = state_.unicode_skip;
}

void Reader::FlushSurrogate(const Token& t) {
  if (high_surrogate_ == 0) return;
  high_surrogate_ = 0;
  EmitChar(t, 0xFFFD);
}

void Reader::EmitChar(const Token& t, char32_t c) {
  if (high_surrogate_ != 0) FlushSurrogate(t);
  if (c < 0x80) {
    char ascii = static_cast<char>(c);
    Emit(t, std::string_view(&ascii, 1));
    return;
  }
  std::string utf8;
  AppendUtf8(utf8, c);
  Emit(t, utf8);
}

void Reader::Emit(const Token& t, std::string_view utf8) {
  if (high_surrogate_ != 0) FlushSurrogate(t);
  switch (state_.destination) {
    case Destination::Body:
      pages_.AddText(utf8, state_.chars, At(t));
      return;
    case Destination::Footnote:
      pages_.AddFootnoteText(utf8);
      return;
    case Destination::FontTable:
      font_.name += utf8;
      return;
    default:
      return;
  }
}

void Reader::FinishFont() {
  if (!font_open_) return;
  size_t end = font_.name.find_last_not_of(' ');
  font_.name.erase(end == std::string::npos ? 0 : end + 1);
  font_.name.erase(0, font_.name.find_first_not_of(' '));
  doc_.fonts.push_back(std::move(font_));
  font_ = Font{};
  font_open_ = false;
}

void Reader::Problem(Severity severity, const Token& t, std::string message) {
  doc_.problems.push_back({severity, t.line, t.offset, std::move(message)});
}

void Reader::ProblemOnce(Once kind, Severity severity, const Token& t, std::string_view message) {
  bool& given = once_[static_cast<size_t>(kind)];
  if (given) return;
  given = true;
  Problem(severity, t, std::string(message));
}

void Reader::Finish() {
  Token end;
  end.offset = tokens_.Offset();
  end.line = tokens_.Line();
  FlushSurrogate(end);
  doc_.pages = pages_.Finish(state_.paragraph, At(end));
  size_t open = saved_.size() + overflow_;
  if (open > 0) {
    size_t innermost = state_.open_line;
    std::string message =
        "unbalanced groups: " + std::to_string(open) + (open == 1 ? " group is" : " groups are") +
        " not closed at the end of the file (" + (open == 1 ? "opened" : "the innermost opened") +
        " at line " + std::to_string(innermost) + ")";
    Problem(Severity::Error, end, std::move(message));
  } else if (closed_ && !once_[static_cast<size_t>(Once::StrayClose)]) {
    // Only white space may follow the brace that closes the document.
    size_t line = end_line_;
    for (size_t i = end_offset_ + 1; i < bytes_.size(); ++i) {
      char c = bytes_[i];
      if (c == '\n' || (c == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n'))) {
        ++line;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        doc_.problems.push_back(
            {Severity::Error, line, i, "text after the \"}\" that closes the document"});
        break;
      }
    }
  }
}

}  // namespace

const Font* Document::FindFont(int32_t number) const {
  for (const Font& font : fonts) {
    if (font.number == number) return &font;
  }
  return nullptr;
}

const Colour* Document::FindColour(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= colours.size()) return nullptr;
  return &colours[static_cast<size_t>(index)];
}

Document ReadDocument(std::string_view bytes) {
  return Reader(bytes, nullptr).Read();
}

Document ReadDocument(std::string_view bytes, PageSink sink) {
  return Reader(bytes, std::move(sink)).Read();
}

}  // namespace scrivet::rtf
