/*
 * Keeps a paragraph as one text buffer, with runs as [begin, end) spans of it and slices of one
 * shared list of places. Text, runs and places grow and shrink together at their ends, which keeps
 * the earlier spans valid. Split derives runs with the bitmap references parted out, without
 * changing the text.
 */
#include "rtf/ParagraphRuns.h"

#include "rtf/Bitmaps.h"

namespace scrivet::rtf::detail {

void ParagraphRuns::AddWithPlace(std::string_view utf8, const CharFormat& format, SourceRange word,
                                 SourcePosition at, SourceRange source, bool verbatim) {
  if (runs_.empty() || !(runs_.back().format == format) || !(runs_.back().hotspot_word == word)) {
    NewRun(format, word, at);
  }
  Run& run = runs_.back();
  AddOriginPiece(origins_, run.origin_begin, text_.size() - run.begin, source, verbatim);
  run.origin_end = origins_.size();
  text_ += utf8;
  run.end = text_.size();
}

void ParagraphRuns::ExtendLastPlace(size_t end) {
  if (!runs_.empty() && runs_.back().format.hidden) {
    ExtendOriginPiece(origins_, runs_.back().origin_begin, end);
  }
}

std::string ParagraphRuns::PopLast() {
  if (runs_.empty()) return {};
  Run& last = runs_.back();
  size_t start = last.end;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so C3 A9 goes as one
  // character; last.begin stops it from reaching into the run before.
  while (start > last.begin) {
    --start;
    if ((static_cast<unsigned char>(text_[start]) & 0xC0) != 0x80) break;
  }
  std::string mark = text_.substr(start, last.end - start);
  text_.erase(start);
  last.end = start;
  // The place of a character that is gone goes with it.
  if (last.origin_end > last.origin_begin &&
      origins_[last.origin_end - 1].text_begin >= last.end - last.begin) {
    origins_.pop_back();
    --last.origin_end;
  }
  if (last.begin == last.end) {
    origins_.resize(last.origin_begin);
    runs_.pop_back();
  }
  return mark;
}

const std::vector<ParagraphRuns::Run>& ParagraphRuns::Split() {
  if (text_.find('{') == std::string::npos) return runs_;
  split_.clear();
  for (const Run& run : runs_) {
    const std::string_view text = TextOf(run);
    const size_t done =
        ForEachBitmapReference(text, [&](size_t before, const BitmapReference& ref) {
          Run piece = run;
          if (ref.begin > before) {
            piece.begin = run.begin + before;
            piece.end = run.begin + ref.begin;
            split_.push_back(piece);
          }
          piece.bitmap = true;
          piece.placement = ref.placement;
          piece.begin = run.begin + ref.name_begin;
          piece.end = piece.begin + ref.name.size();
          split_.push_back(piece);
        });
    // done is where the last reference ended, 0 when there was none. In "ab{bmc x.bmp}cd" it is
    // 13: the pieces are [0, 2), the name at [7, 12) and the rest at [13, 15).
    if (done == 0) {
      split_.push_back(run);
    } else if (done < text.size()) {
      Run rest = run;
      rest.begin = run.begin + done;
      split_.push_back(rest);
    }
  }
  return split_;
}

}  // namespace scrivet::rtf::detail
