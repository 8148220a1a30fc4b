/*
 * Cuts text around a delimiter: one search yields a position, and the cutting functions slice S
 * there.
 */
#include "components/qvCommon.h"

#include "platform/Text.h"

namespace scrivet::components {

namespace {

// Index of the first occurrence of Delimiter in S, or npos.
size_t FindDelimiter(std::string_view S, std::string_view Delimiter, bool CaseSensitive) {
  // Without this guard an empty delimiter would be found at position 0.
  if (S.empty() || Delimiter.empty()) return std::string_view::npos;
  if (CaseSensitive) return S.find(Delimiter);
  return platform::UpperCase(S).find(platform::UpperCase(Delimiter));
}

}  // namespace

std::string TextBefore(std::string_view S, std::string_view Delimiter, bool CaseSensitive) {
  const size_t p = FindDelimiter(S, Delimiter, CaseSensitive);
  if (p == std::string_view::npos) return {};
  return std::string(S.substr(0, p));
}

std::string TextAfter(std::string_view S, std::string_view Delimiter, bool CaseSensitive) {
  const size_t p = FindDelimiter(S, Delimiter, CaseSensitive);
  if (p == std::string_view::npos) return {};
  return std::string(S.substr(p + Delimiter.size()));
}

std::string TextBetween(std::string_view S, std::string_view StartDelimiter,
                        std::string_view StopDelimiter, bool CaseSensitive) {
  // For "a[b]c" with "[" and "]", the inner call gives "b]c" and the outer one "b"; without a
  // start the inner result is empty, and so is the outer.
  return TextBefore(TextAfter(S, StartDelimiter, CaseSensitive), StopDelimiter, CaseSensitive);
}

}  // namespace scrivet::components
