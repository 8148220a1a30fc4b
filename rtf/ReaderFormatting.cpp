// Character and paragraph formatting, paragraph and page ends, the code page.

#include <algorithm>

#include "rtf/ReaderState.h"

namespace scrivet::rtf::detail {

// Applies a word met in body or footnote text; OnWord sends the words of tables and skipped groups
// elsewhere. Character and paragraph changes go to state_, so the group's closing brace undoes
// them, while the default font and code page stay. For a switch, \b and \b1 mean on, \b0 off.
void Reader::Formatting(const Token& t, Word word) {
  bool on = !t.has_param || t.param != 0;
  CharFormat& c = state_.chars;
  ParagraphFormat& p = state_.paragraph;
  switch (word) {
    case Word::par:
    case Word::sect:
    case Word::row:
      if (state_.destination == Destination::Footnote) {
        // The sink has no paragraph ends for footnotes, so one inside a footnote becomes a line
        // feed in its text.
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
      SetCodePage(t, kWindows1252);
      break;
    case Word::ansicpg:
      SetCodePage(t, t.param);
      break;
    case Word::mac:
    case Word::pc:
    case Word::pca:
      SetCodePage(t, CodePageOf(word));
      break;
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
    case Word::uld:
      c.underline = on;
      if (on) c.double_underline = false;
      if (on) state_.hotspot_word = {t.offset, t.end};
      break;
    case Word::uldb:
      c.double_underline = on;
      if (on) c.underline = false;
      if (on) state_.hotspot_word = {t.offset, t.end};
      break;
    case Word::ulnone:
      c.underline = c.double_underline = false;
      break;
    case Word::strike:
    case Word::striked:
      c.strike = on;
      if (on) state_.hotspot_word = {t.offset, t.end};
      break;
    case Word::v:
      c.hidden = on;
      // Marks this group alone, since Open clears the flag for a group inside it. Close reports
      // the range of a marked group; \v0 takes the mark back.
      state_.sets_hidden = on;
      break;
    case Word::f:
      c.font = t.param;
      break;
    case Word::fs:
      // \fs5000 is held at 3276, and \fs0 or a negative size gives 24.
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
    case Word::ri:
      p.right_indent = t.param;
      break;
    case Word::sb:
      p.space_before = t.param;
      break;
    case Word::sa:
      p.space_after = t.param;
      break;
    case Word::tx:
      // Keeps the first positive stop, 0 meaning none yet: \tx720\tx1440 leaves 720 until \pard
      // clears it.
      if (p.first_tab_stop == 0 && t.param > 0) p.first_tab_stop = t.param;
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
      // A word that stands for a character puts it in the text; 0 means it stands for none, and
      // the word is ignored.
      char32_t c32 = CharacterOf(word);
      if (c32 != 0) EmitChar(t, c32);
      break;
    }
  }
}

// Replacing the decoder loses no waiting lead byte, since Content gives that up before it handles
// a word. The code page is not part of State, so a closing brace does not bring back the earlier
// one.
void Reader::SetCodePage(const Token& t, int code_page) {
  doc_.code_page = code_page;
  if (decoder_.CodePage() == code_page) return;
  decoder_ = CodePageDecoder(code_page);
  if (!decoder_.Exact()) {
    ProblemOnce(Once::CodePage, Severity::Note, t,
                "code page " + std::to_string(code_page) + " is read as Windows-1252");
  }
}

}  // namespace scrivet::rtf::detail
