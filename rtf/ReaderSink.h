#pragma once
// What the reader hands on as it reads a document's body: text with its formatting and place,
// footnotes, paragraph and page ends. The page builder (rtf/PageBuilder.h) makes the document
// model of them; the help-source check (rtf/CheckSink.h) keeps only what it checks.

#include <cstddef>
#include <string_view>

#include "rtf/Document.h"

namespace scrivet::rtf {

struct SourcePosition {
  size_t line = 1;
  size_t offset = 0;
};

// Where a piece of body text came from.
struct TextPlace {
  SourcePosition at;         // of the token it was read from
  SourceRange source;        // its bytes
  bool verbatim = false;     // copied byte for byte from source
  SourceRange hotspot_word;  // the word that switched the hotspot format on
};

class ReaderSink {
 public:
  virtual ~ReaderSink() = default;

  virtual void AddText(std::string_view utf8, const CharFormat& format, const TextPlace& place) = 0;

  // Starts a footnote whose group opened at `group`. The last character of the paragraph so
  // far is the footnote's mark and leaves the text.
  virtual void StartFootnote(SourcePosition group) = 0;
  virtual void AddFootnoteText(std::string_view utf8, SourceRange source, bool verbatim) = 0;
  // The footnote group has closed; group is its "{" to "}".
  virtual void EndFootnote(SourceRange group) = 0;
  // The last character added to a footnote (footnote true) or to hidden text reaches to end
  // in the source (the fallback characters of a \u skipped after it).
  virtual void ExtendText(bool footnote, size_t end) = 0;
  // A group that switched hidden text on has closed.
  virtual void HiddenGroup(SourceRange group) = 0;

  virtual void EndParagraph(const ParagraphFormat& format, SourcePosition at) = 0;
  virtual void EndPage(const ParagraphFormat& format, SourcePosition at) = 0;
  // The end of the file: ends what is open.
  virtual void Finish(const ParagraphFormat& format, SourcePosition at) = 0;
};

}  // namespace scrivet::rtf
