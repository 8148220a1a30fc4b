/*
 * Trims one settings line and judges it by its first character, then by its first "="; nothing is
 * remembered between calls, so the caller tracks the current section.
 */
#include "components/qvINI_Lines.h"

#include "components/qvINI_File.h"
#include "platform/Text.h"

namespace scrivet::components::qv_ini {

ParsedLine ClassifyLine(std::string_view line) {
  ParsedLine parsed;
  const std::string s = platform::Trim(line);
  if (s.empty()) return parsed;
  const char first = s.front();
  if (first == '/' || first == ';' || first == ':' || first == '\'') return parsed;
  if (first == '[') {
    parsed.kind = ParsedLine::Kind::Header;
    // The last character goes whatever it is, so a header without its "]" loses a letter.
    if (s.size() >= 3) parsed.section = s.substr(1, s.size() - 2);
    return parsed;
  }
  const size_t p = s.find('=');
  if (p == std::string::npos) return parsed;
  parsed.kind = ParsedLine::Kind::Key;
  parsed.key = platform::Trim(std::string_view(s).substr(0, p));
  // The cut comes before the trim, so blanks after "=" count towards the 500. For "Key=" p + 1
  // equals the size, which substr accepts and answers with an empty text.
  parsed.value = platform::Trim(std::string_view(s).substr(p + 1, kMaxValueLength));
  return parsed;
}

}  // namespace scrivet::components::qv_ini
