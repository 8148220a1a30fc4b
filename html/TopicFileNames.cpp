#include "html/TopicFileNames.h"

#include "platform/Paths.h"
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

std::string Sanitised(std::string_view id) {
  std::string name;
  for (char c : id.substr(0, kMaxBase)) name += Plain(c) ? c : '_';
  if (!name.empty() && name.front() == '.') name.front() = '_';
  return platform::paths::WithoutDeviceName(name);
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
