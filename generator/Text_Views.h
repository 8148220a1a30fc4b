#pragma once
// Small text tests of the scanner and the member topics on views, so that a line or a
// declaration is looked at without copying it (letter case means A to Z only, as everywhere).

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/Text.h"

namespace scrivet::generator {

// The view without the characters of code 32 and below at both ends (platform::Trim without the
// copy).
inline std::string_view TrimmedView(std::string_view s) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A equals Lower (given in lower case), letter case ignored.
inline bool SameNoCase(std::string_view A, std::string_view Lower) {
  if (A.size() != Lower.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    if (LowerAscii(A[i]) != Lower[i]) return false;
  }
  return true;
}

// The position of the first Lower (given in lower case) in Text, letter case ignored, or npos.
inline size_t FindNoCase(std::string_view Text, std::string_view Lower) {
  if (Lower.empty() || Lower.size() > Text.size()) return std::string_view::npos;
  const char first = Lower[0];
  const char upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
  const size_t last = Text.size() - Lower.size();
  for (size_t at = 0; at <= last;) {
    // The next place of the first letter, in either case, eight bytes at a time (the lowest
    // mark of BytesEqualTo is always a true one).
    if (at + 8 <= Text.size()) {
      std::uint64_t word;
      std::memcpy(&word, Text.data() + at, 8);
      const std::uint64_t found =
          platform::BytesEqualTo(word, first) | platform::BytesEqualTo(word, upper);
      if (found == 0) {
        at += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        at += static_cast<size_t>(std::countr_zero(found)) / 8;
      }
    }
    if (at > last) break;
    if (LowerAscii(Text[at]) == first && SameNoCase(Text.substr(at, Lower.size()), Lower)) {
      return at;
    }
    ++at;
  }
  return std::string_view::npos;
}

// The position of the first character of Text at or after From that is one of Set, or npos.
// (find_first_of calls the library once for every character of Text.)
inline size_t FindAnyOf(std::string_view Text, std::string_view Set, size_t From = 0) {
  for (size_t at = From; at < Text.size(); ++at) {
    for (char c : Set) {
      if (Text[at] == c) return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace scrivet::generator
