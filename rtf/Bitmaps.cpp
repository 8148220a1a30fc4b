/*
 * Cuts text runs at their bitmap references, so that the text before, the bitmap and the text
 * after become runs of their own in the same order. SplitBitmapReferences passes the text runs of
 * a paragraph to SplitRun, which copies the run's formatting to the pieces, while
 * BitmapReferenceAt decides what counts as a reference.
 */
#include "rtf/Bitmaps.h"

#include <optional>
#include <string_view>

namespace scrivet::rtf {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// "see {bmc a.bmp} now" becomes "see ", a bitmap run "a.bmp" and " now". The text view looks into
// run.text, which must stay unchanged until the last piece is cut.
void SplitRun(Run run, std::vector<Run>& out) {
  const std::string_view text = run.text;
  const size_t done = ForEachBitmapReference(text, [&](size_t before, BitmapReference& ref) {
    if (ref.begin > before) {
      Run piece = run;
      piece.text = std::string(text.substr(before, ref.begin - before));
      out.push_back(std::move(piece));
    }
    Run bitmap = run;
    bitmap.kind = Run::Kind::Bitmap;
    bitmap.text = std::move(ref.name);
    bitmap.placement = ref.placement;
    out.push_back(std::move(bitmap));
  });
  if (done == 0) {
    out.push_back(std::move(run));
  } else if (done < text.size()) {
    run.origin = run.origin.Suffix(done);
    // The new string is complete before the assignment replaces the buffer it was copied from.
    run.text = std::string(text.substr(done));
    out.push_back(std::move(run));
  }
}

}  // namespace

// A reference starting at text[at] == '{': "{bm", c, l or r, further letters (the compiler's
// variants such as "bmct"), blanks, the name, "}".
std::optional<BitmapReference> BitmapReferenceAt(std::string_view text, size_t at) {
  // Makes sure that the indexes up to at + 4 exist.
  if (at + 4 >= text.size() || Lower(text[at + 1]) != 'b' || Lower(text[at + 2]) != 'm') {
    return std::nullopt;
  }
  BitmapReference ref;
  switch (Lower(text[at + 3])) {
    case 'c':
      ref.placement = BitmapPlacement::Character;
      break;
    case 'l':
      ref.placement = BitmapPlacement::Left;
      break;
    case 'r':
      ref.placement = BitmapPlacement::Right;
      break;
    default:
      return std::nullopt;
  }
  size_t i = at + 4;
  while (i < text.size() && Lower(text[i]) >= 'a' && Lower(text[i]) <= 'z') ++i;
  if (i >= text.size() || text[i] != ' ') return std::nullopt;
  while (i < text.size() && text[i] == ' ') ++i;
  // The next brace of either kind must be the closing one, so "{bmc a{b}" is no reference at its
  // first brace.
  size_t close = text.find_first_of("{}", i);
  if (close == std::string_view::npos || text[close] != '}') return std::nullopt;
  size_t name_end = close;
  while (name_end > i && text[name_end - 1] == ' ') --name_end;
  if (name_end == i) return std::nullopt;
  ref.begin = at;
  ref.end = close + 1;
  ref.name = std::string(text.substr(i, name_end - i));
  ref.name_begin = i;
  return ref;
}

void SplitBitmapReferences(Paragraph& paragraph) {
  bool any = false;
  for (const Run& run : paragraph.runs) {
    if (run.kind == Run::Kind::Text && run.text.find('{') != std::string::npos) any = true;
  }
  // Without a "{" in a text run the paragraph is left as it is, with no copying.
  if (!any) return;
  std::vector<Run> out;
  out.reserve(paragraph.runs.size() + 2);
  for (Run& run : paragraph.runs) {
    if (run.kind == Run::Kind::Text) {
      SplitRun(std::move(run), out);
    } else {
      out.push_back(std::move(run));
    }
  }
  paragraph.runs = std::move(out);
}

}  // namespace scrivet::rtf
