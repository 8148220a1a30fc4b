#pragma once
// Where in the RTF bytes the text stands that linking rewrites: the characters of each
// footnote's text and of each run of hidden text, one byte range per character as the RTF
// reader decodes it ("\{", "\'fc" and "\u1055?" are one character each), the group that holds
// a run of hidden text alone, and the control words that made the visible text before it a
// hotspot. Found by one pass over the tokens, following the reader's rules for destinations,
// groups and character formatting; keyed by the offsets the reader's model gives
// (rtf::ContextDefinition::offset, rtf::Link::offset).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace scrivet::project {

struct ByteRange {
  size_t begin = 0;
  size_t end = 0;
};

struct CharSpan {
  uint32_t begin = 0;  // documents are far below 4 GiB
  uint32_t end = 0;
  char32_t c = 0;  // the character as decoded
};

// A run of characters in DocumentSpans::chars.
struct CharRange {
  size_t first = 0;
  size_t count = 0;
};

struct FootnoteSpans {
  size_t group = 0;  // offset of the footnote group's "{"
  CharRange chars;
};

struct HiddenSpans {
  size_t first = 0;  // offset of the first character
  CharRange chars;
  // The group that holds exactly this hidden text and set \v itself, "{" to "}" included.
  std::optional<ByteRange> group;
  // \ul, \uldb, \uld, \strike and \striked words (each with its delimiter) in force for the
  // hotspot's visible text: DocumentSpans::words[words_first, words_first + words_count).
  size_t words_first = 0;
  size_t words_count = 0;
};

struct DocumentSpans {
  std::vector<CharSpan> chars;           // the characters of # footnotes and hidden text
  std::vector<ByteRange> words;          // hotspot words
  std::vector<FootnoteSpans> footnotes;  // # footnotes, in the order of the document
  std::vector<HiddenSpans> hidden;       // runs of hidden text, in the order of the document

  const FootnoteSpans* Footnote(size_t group) const;
  const HiddenSpans* Hidden(size_t first) const;
  std::span<const CharSpan> Chars(CharRange range) const {
    return std::span<const CharSpan>(chars).subspan(range.first, range.count);
  }
};

DocumentSpans ScanSpans(std::string_view bytes);

}  // namespace scrivet::project
