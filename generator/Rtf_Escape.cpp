#include "generator/Rtf_Escape.h"

namespace scrivet::generator {

std::string RtfEscape(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace scrivet::generator
