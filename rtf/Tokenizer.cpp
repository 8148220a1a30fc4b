#include "rtf/Tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scrivet::rtf {

namespace {

// What each byte value is, looked up by value: the loops over text and words are most of the
// reading time.
enum : uint8_t { kEndsText = 1, kNotPlain = 2, kLetter = 4, kDigit = 8 };
constexpr std::array<uint8_t, 256> kClass = [] {
  std::array<uint8_t, 256> classes{};
  for (unsigned c = 0; c < 256; ++c) {
    if (c < 0x20 || c >= 0x80) classes[c] |= kNotPlain;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) classes[c] |= kLetter;
    if (c >= '0' && c <= '9') classes[c] |= kDigit;
  }
  for (unsigned char c : {'\\', '{', '}', '\r', '\n'}) classes[c] = kEndsText;
  return classes;
}();

uint8_t ClassOf(char c) {
  return kClass[static_cast<unsigned char>(c)];
}
bool IsLetter(char c) {
  return (ClassOf(c) & kLetter) != 0;
}
bool IsDigit(char c) {
  return (ClassOf(c) & kDigit) != 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parameters are 32-bit; longer digit strings are read whole and saturate.
constexpr int64_t kParamLimit = INT32_MAX;

}  // namespace

// The end of the plain text from `from` on: the first "\\", "{", "}", CR or LF. plain is
// cleared when a byte on the way is a control character or above 127. Sixteen bytes at a time
// where the processor has the instructions for it: text is most of a document's bytes.
size_t Tokenizer::TextEnd(size_t from, bool& plain) const {
  const char* data = input_.data();
  const size_t size = input_.size();
  size_t end = from;
#if defined(__SSE2__)
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i open = _mm_set1_epi8('{');
  const __m128i close = _mm_set1_epi8('}');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i space = _mm_set1_epi8(' ');
  while (end + 16 <= size) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + end));
    const __m128i enders = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, open)),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, close), _mm_cmpeq_epi8(bytes, cr)),
                     _mm_cmpeq_epi8(bytes, lf)));
    // A signed comparison: bytes above 127 count as negative, so below a blank too.
    const auto not_plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, space)));
    const auto ends = static_cast<unsigned>(_mm_movemask_epi8(enders));
    if (ends != 0) {
      const int at = std::countr_zero(ends);
      if ((not_plain & ((1u << at) - 1)) != 0) plain = false;
      return end + static_cast<size_t>(at);
    }
    if (not_plain != 0) plain = false;
    end += 16;
  }
#endif
  uint8_t seen = 0;
  for (; end < size; ++end) {
    const uint8_t byte_class = ClassOf(data[end]);
    if (byte_class & kEndsText) break;
    seen |= byte_class;
  }
  if ((seen & kNotPlain) != 0) plain = false;
  return end;
}

// The end of the letters from `from` on, sixteen bytes at a time where it can: the end of a
// word is hard to foresee, and a byte loop pays for a wrong guess at every word.
size_t Tokenizer::LettersEnd(size_t from) const {
  const char* data = input_.data();
  const size_t size = input_.size();
  size_t end = from;
#if defined(__SSE2__)
  // Letters of either case in lower case: 'a' to 'z'; no other byte lands there.
  const __m128i to_lower = _mm_set1_epi8(0x20);
  const __m128i before_a = _mm_set1_epi8('a' - 1);
  const __m128i after_z = _mm_set1_epi8('z' + 1);
  while (end + 16 <= size) {
    const __m128i lower =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + end)), to_lower);
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(lower, before_a), _mm_cmplt_epi8(lower, after_z));
    const auto others = ~static_cast<unsigned>(_mm_movemask_epi8(letters)) & 0xFFFFu;
    if (others != 0) return end + static_cast<size_t>(std::countr_zero(others));
    end += 16;
  }
#endif
  while (end < size && IsLetter(data[end])) ++end;
  return end;
}

void Tokenizer::CountLineEnds(size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (input_[i] == '\n') {
      ++line_;
    } else if (input_[i] == '\r' && (i + 1 >= input_.size() || input_[i + 1] != '\n')) {
      ++line_;
    }
  }
}

// Called at a line end only.
void Tokenizer::SkipLineEnds() {
  size_t start = pos_;
  while (pos_ < input_.size() && (input_[pos_] == '\r' || input_[pos_] == '\n')) ++pos_;
  CountLineEnds(start, pos_);
}

Token Tokenizer::Next() {
  Token token;
  Read(token);
  token.end = pos_;
  return token;
}

void Tokenizer::Read(Token& token) {
  if (pos_ < input_.size() && (input_[pos_] == '\r' || input_[pos_] == '\n')) SkipLineEnds();
  token.offset = pos_;
  token.line = line_;
  if (pos_ >= input_.size()) return;
  char c = input_[pos_];
  if (c == '{') {
    ++pos_;
    token.kind = TokenKind::GroupOpen;
    return;
  }
  if (c == '}') {
    ++pos_;
    token.kind = TokenKind::GroupClose;
    return;
  }
  if (c == '\\') {
    ReadBackslash(token);
    return;
  }
  bool plain = true;
  const size_t end = TextEnd(pos_, plain);
  token.kind = TokenKind::Text;
  token.plain = plain;
  token.text = input_.substr(pos_, end - pos_);
  pos_ = end;
}

void Tokenizer::ReadBackslash(Token& token) {
  ++pos_;
  if (pos_ >= input_.size()) {
    // A backslash as the last byte of a truncated file stands for nothing.
    token.kind = TokenKind::Symbol;
    return;
  }
  char c = input_[pos_];
  if (IsLetter(c)) {
    ReadWord(token);
    return;
  }
  if (c == '\'') {
    ++pos_;
    int high = pos_ < input_.size() ? HexValue(input_[pos_]) : -1;
    int low = pos_ + 1 < input_.size() ? HexValue(input_[pos_ + 1]) : -1;
    if (high < 0 || low < 0) {
      token.kind = TokenKind::BadHex;
      return;
    }
    pos_ += 2;
    token.kind = TokenKind::Hex;
    token.byte = static_cast<uint8_t>(high * 16 + low);
    return;
  }
  if (c == '\r' || c == '\n') {
    // A backslash before a line end is a paragraph mark.
    SkipLineEnds();
    token.kind = TokenKind::Word;
    token.text = "par";
    return;
  }
  ++pos_;
  token.kind = TokenKind::Symbol;
  token.symbol = c;
}

void Tokenizer::ReadWord(Token& token) {
  size_t start = pos_;
  pos_ = LettersEnd(pos_);
  token.kind = TokenKind::Word;
  token.text = input_.substr(start, pos_ - start);
  bool negative = pos_ + 1 < input_.size() && input_[pos_] == '-' && IsDigit(input_[pos_ + 1]);
  if (negative) ++pos_;
  if (pos_ < input_.size() && IsDigit(input_[pos_])) {
    int64_t value = 0;
    while (pos_ < input_.size() && IsDigit(input_[pos_])) {
      value = std::min(kParamLimit, value * 10 + (input_[pos_] - '0'));
      ++pos_;
    }
    token.has_param = true;
    token.param = static_cast<int32_t>(negative ? -value : value);
  }
  if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;
  if (token.text == "bin" && token.has_param && token.param > 0) {
    size_t wanted = static_cast<size_t>(token.param);
    size_t length = std::min(wanted, input_.size() - pos_);
    token.kind = TokenKind::Binary;
    token.truncated = length < wanted;
    token.text = input_.substr(pos_, length);
    CountLineEnds(pos_, pos_ + length);
    pos_ += length;
  }
}

}  // namespace scrivet::rtf
