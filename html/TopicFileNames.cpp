#include "html/TopicFileNames.h"

#include <array>

#include "platform/Text.h"

namespace scrivet::html {
namespace {

// File names stay well below the 255 characters file systems allow, with room for a suffix
// and ".html".
constexpr size_t kMaxBase = 200;

bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

// Names that Windows opens as devices whatever their extension ("nul.html" is the device NUL).
bool IsDeviceName(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
  const std::string base = platform::LowerCase(name.substr(0, name.find('.')));
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
         base[3] >= '0' && base[3] <= '9';
}

std::string Sanitised(std::string_view id) {
  std::string name;
  for (char c : id.substr(0, kMaxBase)) name += Plain(c) ? c : '_';
  if (!name.empty() && name.front() == '.') name.front() = '_';
  if (IsDeviceName(name))
    name.insert(name.find('.') == std::string::npos ? name.size() : name.find('.'), "_");
  return name;
}

}  // namespace

std::string TopicFileNames::Claim(std::string_view id) {
  const std::string base = id.empty() ? "topic-" + std::to_string(++unnamed_) : Sanitised(id);
  std::string name = base;
  // "-" stands in no sanitised id, so a suffix never makes the name of another topic.
  for (int n = 2; !taken_.insert(platform::LowerCase(name)).second; ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

}  // namespace scrivet::html
