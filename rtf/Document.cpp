/*
 * Keeps the map from text bytes back to source bytes, and looks up fonts and colours. A piece
 * stores only where its text begins, its end being the start of the next one, so pieces must be
 * added in text order; the binary search in Map depends on that.
 */
#include "rtf/Document.h"

#include <algorithm>

namespace scrivet::rtf {

void TextOrigin::Add(size_t text_begin, SourceRange source, bool verbatim) {
  AddOriginPiece(pieces, 0, text_begin, source, verbatim);
}

void AddOriginPiece(std::vector<TextOrigin::Piece>& pieces, size_t first, size_t text_begin,
                    SourceRange source, bool verbatim) {
  // Pieces before first belong to an earlier text and must not grow, even if their source ends
  // where this one begins.
  if (pieces.size() > first) {
    TextOrigin::Piece& last = pieces.back();
    // Plain text read in several tokens that follow each other in the source is one piece.
    if (verbatim && last.verbatim && last.source.end == source.begin) {
      // Source [10, 12) followed by [12, 14) becomes [10, 14).
      last.source.end = source.end;
      return;
    }
  }
  pieces.push_back({text_begin, source, verbatim});
}

void ExtendOriginPiece(std::vector<TextOrigin::Piece>& pieces, size_t first, size_t end) {
  if (pieces.size() <= first) return;
  TextOrigin::Piece& last = pieces.back();
  // A verbatim piece is left alone: its source must stay as long as its text for the offsets in
  // Map to hold.
  if (!last.verbatim && last.source.end < end) last.source.end = end;
}

SourceRange TextOrigin::Map(size_t text_begin, size_t text_end) const {
  if (text_end <= text_begin || pieces.empty()) return {};
  // The piece that holds a text byte: the last one that starts at or before it.
  auto holding = [&](size_t at) {
    auto it = std::upper_bound(pieces.begin(), pieces.end(), at,
                               [](size_t value, const Piece& p) { return value < p.text_begin; });
    return it == pieces.begin() ? pieces.begin() : it - 1;
  };
  const auto first = holding(text_begin);
  // Looks up the last byte, not text_end, which may already belong to the next piece.
  const auto last = holding(text_end - 1);
  SourceRange range;
  // With verbatim text 0 to 4 from [100, 105) and an escape at text 5 from [105, 109), Map(2, 6)
  // gives [102, 109).
  range.begin = first->verbatim ? first->source.begin + (text_begin - first->text_begin)
                                : first->source.begin;
  range.end =
      last->verbatim ? last->source.begin + (text_end - last->text_begin) : last->source.end;
  return range;
}

TextOrigin TextOrigin::Suffix(size_t from) const {
  TextOrigin out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Piece& piece = pieces[k];
    const size_t next = k + 1 < pieces.size() ? pieces[k + 1].text_begin : SIZE_MAX;
    if (next <= from) continue;
    if (piece.text_begin >= from) {
      out.pieces.push_back({piece.text_begin - from, piece.source, piece.verbatim});
    } else if (piece.verbatim) {
      const size_t cut = from - piece.text_begin;
      out.pieces.push_back({0, {piece.source.begin + cut, piece.source.end}, true});
    } else {
      // An escape cut in the middle keeps its whole source, since its bytes do not match single
      // text bytes.
      out.pieces.push_back({0, piece.source, false});
    }
  }
  return out;
}

// from must not be greater than to, or to - from wraps around.
TextOrigin TextOrigin::Slice(size_t from, size_t to) const {
  TextOrigin out = Suffix(from);
  while (!out.pieces.empty() && out.pieces.back().text_begin >= to - from) out.pieces.pop_back();
  if (!out.pieces.empty() && out.pieces.back().verbatim) {
    TextOrigin::Piece& last = out.pieces.back();
    // Suffix leaves the end open: source [10, 20) at text 0, cut to 4 bytes, becomes [10, 14).
    last.source.end = std::min(last.source.end, last.source.begin + (to - from - last.text_begin));
  }
  return out;
}

const Font* Document::FindFont(int32_t number) const {
  for (const Font& font : fonts) {
    // Points into the vector, so it holds only until fonts changes.
    if (font.number == number) return &font;
  }
  return nullptr;
}

const Colour* Document::FindColour(int32_t index) const {
  // The sign is tested first, as the cast would turn a negative index into a huge one.
  if (index < 0 || static_cast<size_t>(index) >= colours.size()) return nullptr;
  return &colours[static_cast<size_t>(index)];
}

}  // namespace scrivet::rtf
