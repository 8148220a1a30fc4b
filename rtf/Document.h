#pragma once
// The document model that the reader builds from RTF bytes: the pages of the document (the
// help compiler makes one topic of each, \page ends it), each page with its paragraphs of
// formatted runs and its footnotes, plus the font and colour tables. All text is UTF-8.
// Hidden text stays in the model with `hidden` set, since it carries the targets of links.
//
// Positions are byte offsets into the RTF source, so a program that rewrites a document (the
// project linker) can replace exactly the bytes of a context string or of a link's target and
// copy every other byte. Footnote text and hidden text carry a TextOrigin that maps each of
// their characters back to the source bytes it was read from ("\'fc", "\u1055?" and "\{"
// each count as one character).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rtf/Finding.h"

namespace scrivet::rtf {

// Source bytes [begin, end).
struct SourceRange {
  size_t begin = 0;
  size_t end = 0;

  bool empty() const { return end <= begin; }
  size_t size() const { return empty() ? 0 : end - begin; }
  bool operator==(const SourceRange&) const = default;
};

// Where the characters of a text came from. Piece k covers the text bytes from its text_begin
// to the next piece's; verbatim pieces were copied byte for byte from their source (plain
// ASCII text), others (escapes, decoded bytes) map as a whole.
struct TextOrigin {
  struct Piece {
    size_t text_begin = 0;
    SourceRange source;
    bool verbatim = false;
  };
  std::vector<Piece> pieces;

  // Records that text bytes from text_begin on came from source.
  void Add(size_t text_begin, SourceRange source, bool verbatim);
  // The source bytes of text bytes [text_begin, text_end): from the start of the first
  // character to the end of the last. Empty for an empty stretch.
  SourceRange Map(size_t text_begin, size_t text_end) const;
  // The origin of the text from text byte `from` on (renumbered from 0).
  TextOrigin Suffix(size_t from) const;
  // The origin of text bytes [from, to) (renumbered from 0).
  TextOrigin Slice(size_t from, size_t to) const;
};

// TextOrigin::Add on a list that holds the pieces of several texts one after the other, those
// of this text (the last one) from `first` on.
void AddOriginPiece(std::vector<TextOrigin::Piece>& pieces, size_t first, size_t text_begin,
                    SourceRange source, bool verbatim);
// On such a list: the last character of this text reaches to end in the source (a piece
// that is not verbatim maps as a whole, so it grows; nothing when this text has no piece).
void ExtendOriginPiece(std::vector<TextOrigin::Piece>& pieces, size_t first, size_t end);

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool double_underline = false;
  bool strike = false;
  bool hidden = false;
  bool superscript = false;
  bool subscript = false;
  int32_t font = 0;    // number in the font table (\f)
  int32_t size = 24;   // in half points (\fs)
  int32_t colour = 0;  // index in the colour table (\cf), 0 is usually "auto"

  bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Centre, Right, Justified };

struct ParagraphFormat {
  int32_t left_indent = 0;     // twips (\li)
  int32_t first_indent = 0;    // twips (\fi)
  int32_t right_indent = 0;    // twips (\ri)
  int32_t space_before = 0;    // twips (\sb)
  int32_t space_after = 0;     // twips (\sa)
  int32_t first_tab_stop = 0;  // twips (the first \tx); 0: the default stops every 720
  Alignment alignment = Alignment::Left;
  bool keep_next = false;  // \keepn: the topic's non-scrolling region

  bool operator==(const ParagraphFormat&) const = default;
};

// A bitmap reference written as text in the document: {bmc name}, {bml name} or {bmr name}.
enum class BitmapPlacement { Character, Left, Right };

struct Run {
  enum class Kind { Text, Bitmap };
  Kind kind = Kind::Text;
  // Text: the characters, with "\t" for \tab and "\n" for \line. Bitmap: the file name.
  std::string text;
  CharFormat format;
  BitmapPlacement placement = BitmapPlacement::Character;  // bitmaps only
  // Where the run's first character stands; the pieces of a run split around a bitmap
  // reference all keep the place of the whole run.
  size_t line = 1;
  size_t offset = 0;
  // Hidden text only: where each character came from.
  TextOrigin origin;
  // Hotspot text only (double-underlined, underlined or struck out): the \uldb, \uld, \ul or
  // \strike control word that switched the format on, its trailing blank included.
  SourceRange hotspot_word;
};

struct Paragraph {
  std::vector<Run> runs;
  ParagraphFormat format;
  size_t line = 1;
  size_t offset = 0;
};

struct Footnote {
  // The footnote's mark: the last text character before the footnote group ("#", "$", "K",
  // "A", "+", "!", ...), removed from the text it stood in. Empty when no text preceded it.
  std::string mark;
  std::string text;      // the footnote's text, paragraphs joined by "\n"
  TextOrigin origin;     // # footnotes: where each character of text came from
  SourceRange group;     // the footnote group, "{" to "}" (empty while it is not closed)
  size_t paragraph = 0;  // index in the page of the paragraph it stands in
  size_t line = 1;       // of the footnote group's "{"
  size_t offset = 0;
};

struct Page {
  std::vector<Paragraph> paragraphs;
  std::vector<Footnote> footnotes;
  bool ended_by_page = false;  // false only for text after the last \page
  size_t line = 1;             // where the page's first content stands
  size_t offset = 0;
  // The groups "{...}" whose \v switched hidden text on, "{" to "}" inclusive, in the order
  // they close; those that close after the page has ended are missing.
  std::vector<SourceRange> hidden_groups;
  // Lean reading only: the page held text that was not kept.
  bool elided_text = false;
};

struct Font {
  int32_t number = 0;
  std::string name;
  std::string family;  // "roman", "swiss", "modern", "script", "decor", "tech", "nil" or ""
};

struct Colour {
  bool automatic = false;  // an entry without \red \green \blue
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

struct Document {
  int code_page = 1252;  // as declared (\ansicpgN); an unknown one is read as Windows-1252
  int32_t default_font = 0;
  std::vector<Font> fonts;
  std::vector<Colour> colours;
  std::vector<Page> pages;
  // What the reader could not read: errors for a broken structure, warnings and notes for
  // what it skipped or read approximately.
  std::vector<Finding> problems;

  const Font* FindFont(int32_t number) const;
  const Colour* FindColour(int32_t index) const;
};

}  // namespace scrivet::rtf
