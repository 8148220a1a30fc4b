#pragma once
// What a description is written with: the text of a comment with its entities read and its
// blanks made one, escaped for the unit, as paragraphs with cross references kept apart
// (RichText). Used by the reader of the comments' tags (Doc_Comments.cpp).

#include <string>
#include <string_view>
#include <vector>

#include "generator/Doc_Comments.h"
#include "generator/Rtf_Escape.h"

namespace scrivet::generator::description_text {

bool IsBlank(char c);
std::string_view Trimmed(std::string_view s);
// Text with its entities read, escaped; blanks and line breaks become one blank each (runs of
// them are the caller's), other control characters go.
void AppendDecoded(std::string& out, std::string_view text, const RtfEscaper& escape);
// The end of the words from At (not a blank) on that have single blanks between them: the
// first blank that another blank follows or that ends the text, or the first blank of another
// kind. Always past At.
size_t EndOfSpacedRun(std::string_view text, size_t at);

// The paragraphs of one part of a description as they are written.
class RichText {
 public:
  explicit RichText(const RtfEscaper& Escape) : escape_(&Escape) {}

  // Prose: runs of blanks become one blank, an empty line starts a new paragraph.
  void Words(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
      if (IsBlank(text[at])) {
        size_t breaks = 0;
        while (at < text.size() && IsBlank(text[at])) breaks += text[at++] == '\n';
        if (breaks >= 2) {
          Break();
        } else {
          space_ = true;
        }
        continue;
      }
      // Words with single blanks between them are taken as one piece.
      const size_t start = at;
      at = EndOfSpacedRun(text, at);
      // The words of a run are escaped together, when something else comes.
      if (words_.empty()) {
        Begin();
      } else if (space_) {
        words_ += ' ';
      }
      space_ = false;
      words_.append(text.substr(start, at - start));
    }
  }
  // Text in a group that opens with Open ("{\f1 ", "{\b ", "{\i "), its blanks kept.
  void Styled(std::string_view open, std::string_view text) {
    if (Trimmed(text).empty()) return;
    Flush();
    Begin();
    rtf_ += open;
    AppendDecoded(rtf_, text, *escape_);
    rtf_ += '}';
  }
  void Reference(std::string_view name, std::string_view text) {
    name = Trimmed(name);
    if (name.empty()) return Words(text);
    Flush();
    Begin();
    DescriptionReference reference;
    reference.name = std::string(name);
    AppendDecoded(reference.text, Trimmed(text).empty() ? name : Trimmed(text), *escape_);
    reference.at = rtf_.size();
    rtf_ += ReferenceRtf(reference.text, {});
    reference.size = rtf_.size() - reference.at;
    references_.push_back(std::move(reference));
  }
  void Break() {
    Flush();
    if (!rtf_.empty()) break_ = true;
    space_ = false;
  }
  void Space() { space_ = true; }
  // A paragraph of its own in the code font, its blanks kept.
  void CodeLine(std::string_view line) {
    Break();  // flushes
    Begin();
    if (!line.empty()) {
      rtf_ += "{\\f1 ";
      AppendDecoded(rtf_, line, *escape_);
      rtf_ += '}';
    }
    open_ = true;
    Break();
  }

  bool empty() const { return rtf_.empty() && words_.empty() && !open_; }
  // The words of the last run written out; done before the text is appended anywhere.
  void Flush() {
    if (words_.empty()) return;
    AppendDecoded(rtf_, words_, *escape_);
    words_.clear();
  }
  // Appends the paragraphs to Out, the references shifted to their place there.
  void AppendTo(std::string& out, std::vector<DescriptionReference>& references) {
    Flush();
    for (DescriptionReference reference : references_) {
      reference.at += out.size();
      references.push_back(std::move(reference));
    }
    out += rtf_;
  }

 private:
  void Begin() {
    if (break_) {
      rtf_ += "\\par\r\n";
    } else if (space_ && !rtf_.empty()) {
      rtf_ += ' ';
    }
    break_ = space_ = false;
  }

  const RtfEscaper* escape_;
  std::string rtf_;
  std::string words_;  // the words of the run being read, not escaped yet
  std::vector<DescriptionReference> references_;
  bool space_ = false;
  bool break_ = false;
  bool open_ = false;  // an empty code line was written
};

}  // namespace scrivet::generator::description_text
