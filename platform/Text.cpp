/*
 * Trims, folds, compares and hashes 8-bit text without consulting a locale. Comparison and hash
 * fold A to Z eight bytes at a time through LowerCaseBytes, while the comparison's last bytes go
 * through Folded; the two foldings must agree, or the order would depend on where in a text a
 * letter stands. No state is kept between calls.
 */
#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace scrivet::platform {
namespace {

bool IsBlank(char c) {
  // Without the cast, bytes from 128 up would be negative where char is signed and count as blank.
  return static_cast<unsigned char>(c) <= 32;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

unsigned char Folded(char c) {
  // Folding down, not up, puts "_" (95) before the letters (97 to 122).
  return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size() && IsBlank(s[begin])) ++begin;
  return std::string(s.substr(begin));
}

std::string TrimRight(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1])) --end;
  return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(Folded(c));
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  // Eight bytes at a time: the folded words differ where the texts first do, and read in the
  // order of their bytes (big-endian) they compare as those bytes do. Sorting a unit's lists
  // compares names that share long beginnings ("TForm1.", "WM_").
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    x = LowerCaseBytes(x);
    y = LowerCaseBytes(y);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      return x < y ? -1 : 1;
    }
  }
  for (; i < n; ++i) {
    const unsigned char x = Folded(a[i]);
    const unsigned char y = Folded(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // All shared bytes match, so the shorter text comes first: "ab" against "ABC" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::uint64_t NoCaseHash(std::string_view text) {
  std::uint64_t hash = kNoCaseHashStart;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    hash = NoCaseHashStep(hash, LowerCaseBytes(word));
  }
  // Eleven bytes take one full step and one of three bytes. Zero padding makes "a" and "a" plus a
  // NUL hash alike, so equal hashes don't prove equal texts.
  if (at < text.size()) {
    hash = NoCaseHashStep(hash, LowerCaseBytes(LoadBytes(text.data() + at, text.size() - at)));
  }
  return NoCaseHashEnd(hash);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr stops at the end of s, so a shorter s simply compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace scrivet::platform
