#pragma once
// The runs of one paragraph as a sink that reads without the document model gathers them
// (rtf/CheckSink.h, rtf/LinkSink.h): as a page builder makes them (text of the format and
// hotspot word of the run before it extends that run; a footnote mark is taken off the last
// run, which goes when it is empty; bitmap references split off when the paragraph ends), but
// with the text of every run in one buffer and the places of hidden text in one list, both
// reused from paragraph to paragraph.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"
#include "rtf/ReaderSink.h"

namespace scrivet::rtf::detail {

class ParagraphRuns {
 public:
  struct Run {
    CharFormat format;
    SourceRange hotspot_word;
    size_t line = 1;
    size_t offset = 0;
    // The characters are Text()[begin, end); a bitmap's are its file name.
    size_t begin = 0;
    size_t end = 0;
    // Hidden text read with places: Origins()[origin_begin, origin_end) tell where its
    // characters came from, text_begin counted from the run's first character. A piece split
    // off at a bitmap reference keeps the places of its whole run.
    size_t origin_begin = 0;
    size_t origin_end = 0;
    bool bitmap = false;
    BitmapPlacement placement = BitmapPlacement::Character;
  };
  // A run of hidden text, no bitmap: what the target of a link is made of.
  static bool IsHiddenText(const Run& run) { return run.format.hidden && !run.bitmap; }

  // Adds text of format (word: the hotspot word, empty for other text). AddWithPlace also keeps
  // the source bytes it came from (hidden text of a reading with positions).
  void Add(std::string_view utf8, const CharFormat& format, SourceRange word, SourcePosition at) {
    if (runs_.empty() || !(runs_.back().format == format) || !(runs_.back().hotspot_word == word)) {
      NewRun(format, word, at);
    }
    text_ += utf8;
    runs_.back().end = text_.size();
  }
  void AddWithPlace(std::string_view utf8, const CharFormat& format, SourceRange word,
                    SourcePosition at, SourceRange source, bool verbatim);
  // An empty run of plain text: where a lean reading left out text between kept runs.
  void AddEmptyRun() { NewRun(CharFormat{}, {}, {}); }
  // The last character of a hidden last run reaches to end in the source.
  void ExtendLastPlace(size_t end);

  // Takes the last character off the last run, "" when it has none; an empty run goes.
  std::string PopLast();

  bool Empty() const { return runs_.empty(); }
  const std::vector<Run>& Runs() const { return runs_; }
  std::string_view Text() const { return text_; }
  std::string_view TextOf(const Run& run) const {
    return std::string_view(text_).substr(run.begin, run.end - run.begin);
  }
  const std::vector<TextOrigin::Piece>& Origins() const { return origins_; }

  // The runs with bitmap references split off, as a full reading has them.
  const std::vector<Run>& Split();
  void Clear() {
    runs_.clear();
    text_.clear();
    origins_.clear();
  }

 private:
  void NewRun(const CharFormat& format, SourceRange word, SourcePosition at) {
    Run& run = runs_.emplace_back();
    run.format = format;
    run.hotspot_word = word;
    run.line = at.line;
    run.offset = at.offset;
    run.begin = run.end = text_.size();
    run.origin_begin = run.origin_end = origins_.size();
  }

  std::vector<Run> runs_;
  std::string text_;
  std::vector<TextOrigin::Piece> origins_;
  std::vector<Run> split_;
};

}  // namespace scrivet::rtf::detail
