#pragma once
// How one settings line is classified; shared by loading and by the save's first pass.

#include <string>
#include <string_view>

namespace scrivet::components::qv_ini {

struct ParsedLine {
  enum class Kind { Ignored, Header, Key };
  Kind kind = Kind::Ignored;
  std::string section;  // Header: the name between the brackets, untrimmed
  std::string key;      // Key: trimmed
  std::string value;    // Key: at most 500 characters after the first "=", then trimmed
};

ParsedLine ClassifyLine(std::string_view line);

}  // namespace scrivet::components::qv_ini
