#pragma once
// The reader's inner workings, shared by its parts: Reader.cpp (groups, destinations, control
// words), ReaderFormatting.cpp (character and paragraph formatting), ReaderTables.cpp (font
// and colour tables), ReaderText.cpp (text, code pages, \uN) and ReaderProblems.cpp (what could
// not be read).

#include <string>
#include <string_view>
#include <vector>

#include "rtf/CodePage.h"
#include "rtf/ControlWords.h"
#include "rtf/Reader.h"
#include "rtf/ReaderSink.h"
#include "rtf/Tokenizer.h"

namespace scrivet::rtf::detail {

enum class Destination { Body, Footnote, FontTable, ColourTable, Skip };

// What a group saves and its closing brace restores.
struct State {
  Destination destination = Destination::Body;
  CharFormat chars;
  ParagraphFormat paragraph;
  SourceRange hotspot_word;  // the word that switched the hotspot format on
  int32_t unicode_skip = 1;  // \uc: fallback characters after each \u
  bool group_start = true;   // nothing read in the group yet, so a destination word may come
  bool starred = false;      // \* opened the group: an optional destination, skipped
  bool sets_hidden = false;  // \v switched hidden text on in this group
  size_t open_line = 1;
  size_t open_offset = 0;
};

// Notes the reader gives only once per document, so a broken file cannot flood the list.
enum class Once { BadHex, BinaryTruncated, CodePage, DeepNesting, StrayClose, Count };

inline SourcePosition At(const Token& t) {
  return {t.line, t.offset};
}

class Reader {
 public:
  Reader(std::string_view bytes, ReaderSink& pages)
      : bytes_(bytes), tokens_(bytes), pages_(pages) {}

  Document Read();

 private:
  // Reader.cpp
  void Open(const Token& t);
  void Close(const Token& t);
  void Content(const Token& t);
  void OnSymbol(const Token& t);
  void OnWord(const Token& t);
  bool Destinations(const Token& t, Word word);
  // ReaderFormatting.cpp
  void Formatting(const Token& t, Word word);
  void SetCodePage(const Token& t, int code_page);
  // ReaderTables.cpp
  void TableText(std::string_view text);
  void FontTableWord(Word word, const Token& t);
  void ColourTableWord(Word word, const Token& t);
  void FinishFont();
  // ReaderText.cpp
  void OnText(const Token& t);
  void OnByte(const Token& t);
  void Unicode(const Token& t);
  void SkipFallback(const Token& t);
  void Emit(const Token& t, std::string_view utf8, SourceRange source, bool verbatim = false);
  void EmitChar(const Token& t, char32_t c);
  void EmitChar(const Token& t, char32_t c, SourceRange source);
  // A lead byte left waiting, then a high surrogate left waiting, become U+FFFD. Most tokens
  // find nothing waiting: that is tested here, in line.
  void FlushLead(const Token& t) {
    if (decoder_.Waiting()) GiveUpLead(t);
  }
  void FlushPending(const Token& t) {
    if (decoder_.Waiting() || high_surrogate_ != 0) GiveUpPending(t);
  }
  void GiveUpLead(const Token& t);
  void GiveUpPending(const Token& t);
  // ReaderProblems.cpp
  void Problem(Severity severity, const Token& t, std::string message);
  void ProblemOnce(Once kind, Severity severity, const Token& t, std::string_view message);
  void Finish();
  void CheckEnd(size_t line_at_end);

  std::string_view bytes_;
  Tokenizer tokens_;
  Document doc_;
  State state_;
  std::vector<State> saved_;
  size_t overflow_ = 0;  // groups open beyond kMaxGroupDepth
  bool started_ = false;
  bool closed_ = false;
  bool once_[static_cast<size_t>(Once::Count)] = {};
  size_t end_offset_ = 0;  // of the "}" that closes the document group
  size_t end_line_ = 1;
  int32_t fallback_left_ = 0;
  Destination fallback_of_ = Destination::Skip;  // where the \u before the fallback went
  char32_t high_surrogate_ = 0;
  size_t high_surrogate_begin_ = 0;
  CodePageDecoder decoder_;
  size_t lead_begin_ = 0;  // of a waiting lead byte
  std::string decoded_;
  ReaderSink& pages_;
  Font font_;
  bool font_open_ = false;
  Colour colour_;
};

}  // namespace scrivet::rtf::detail
