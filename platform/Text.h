#pragma once
// Text rules shared by the whole system. Text is 8-bit; letter case means the letters A to Z
// only, so the same input gives the same output on every machine whatever its locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivet::platform {

inline constexpr std::string_view kCrLf = "\r\n";

// Removes every character with a code of 32 or less from both ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Change only the letters a-z / A-Z.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// The collation of sorted lists and settings sections: A-Z folded to a-z, then byte by byte as
// unsigned values. Negative, zero or positive like strcmp.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// True when s starts with prefix (exact bytes).
bool StartsWith(std::string_view s, std::string_view prefix);

// The bytes of word that equal c, each marked by its top bit: the classic test for a zero byte
// of word ^ c, for searching eight bytes at a time. Non-zero exactly when a byte equals c; the
// lowest mark is always a true one (a false mark only ever follows a true one).
constexpr std::uint64_t BytesEqualTo(std::uint64_t word, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & (kOnes * 0x80);
}

// The bytes of word with "A" to "Z" made "a" to "z" (the folding of CompareText), eight at a
// time.
constexpr std::uint64_t LowerCaseBytes(std::uint64_t word) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::uint64_t low = word & ~kHigh;
  // The top bit of each byte of 0x41 ("A") up to 0x5A ("Z"); no sum carries into the next byte.
  const std::uint64_t upper =
      ~word & ((low + 0x3F3F3F3F3F3F3F3Fu) ^ (low + 0x2525252525252525u)) & kHigh;
  return word | (upper >> 2);
}

// The bytes at p (fewer than eight: n) as the low bytes of a word, the rest zero; a loop
// rather than a memcpy of a varying length, which is a library call.
inline std::uint64_t LoadBytes(const char* p, size_t n) {
  std::uint64_t word = 0;
  for (size_t i = 0; i < n; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return word;
}

// A hash of text with letter case ignored (equal for texts that SameText finds equal): the
// folded words of eight bytes, the last one padded with zeros, taken one after another.
inline constexpr std::uint64_t kNoCaseHashStart = 14695981039346656037u;
inline std::uint64_t NoCaseHashStep(std::uint64_t hash, std::uint64_t folded_word) {
  hash = (hash ^ folded_word) * 1099511628211u;
  return hash ^ (hash >> 32);
}
// The last mix: a product only carries a byte's change upwards, so the high bits are folded
// into the low ones that a table's index takes (the final mix of MurmurHash3).
inline std::uint64_t NoCaseHashEnd(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53u;
  return hash ^ (hash >> 33);
}
std::uint64_t NoCaseHash(std::string_view text);

}  // namespace scrivet::platform
