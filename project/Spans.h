#pragma once
// Where in the RTF bytes the text stands that linking rewrites: the characters of each
// footnote's text and of each run of hidden text, one byte range per character as the RTF
// reader decodes it ("\{", "\'fc" and "\u1055?" are one character each), the group that holds
// a run of hidden text alone, and the control words that made the visible text before it a
// hotspot. Found by one pass over the tokens, following the reader's rules for destinations,
// groups and character formatting; keyed by the offsets the reader's model gives
// (rtf::ContextDefinition::offset, rtf::Link::offset).

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scrivet::project {

struct ByteRange {
  size_t begin = 0;
  size_t end = 0;
};

struct CharSpan {
  size_t begin = 0;
  size_t end = 0;
  char32_t c = 0;  // the character as decoded
};

struct FootnoteSpans {
  std::vector<CharSpan> chars;
};

struct HiddenSpans {
  std::vector<CharSpan> chars;
  // The group that holds exactly this hidden text and set \v itself, "{" to "}" included.
  std::optional<ByteRange> group;
  // \ul, \uldb, \uld, \strike and \striked words (each with its delimiter) in force for the
  // hotspot's visible text.
  std::vector<ByteRange> hotspot_words;
};

struct DocumentSpans {
  std::unordered_map<size_t, FootnoteSpans> footnotes;  // by the offset of the group's "{"
  std::unordered_map<size_t, HiddenSpans> hidden;       // by the offset of the first character
};

DocumentSpans ScanSpans(std::string_view bytes);

}  // namespace scrivet::project
