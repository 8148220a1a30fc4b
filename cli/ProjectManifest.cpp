/*
 * Turns the names a project run wrote into marked text, and reads them back on the next run as
 * names it owns. ReplacedFolder::Switch drops owned entries that are not written again, so reading
 * filters every name.
 */
#include "cli/ProjectManifest.h"

#include <string_view>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace {

// Changing this text makes existing manifests read as empty, so files no longer written stay in
// the folder.
constexpr std::string_view kMark = "; scrivet-gen: the files of this help project";

bool MayBeProjectFile(const std::string& name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\:") != std::string::npos) {
    return false;
  }
  // Letter case is ignored: "LOGO.BMP" passes, "Lib.manifest" does not.
  const std::string ext = platform::LowerCase(platform::paths::ExtractFileExt(name));
  return ext == ".rtf" || ext == ".bmp" || ext == ".hpj" || ext == ".cnt";
}

}  // namespace

std::string ManifestName(const std::string& base) {
  return base + ".manifest";
}

std::string ManifestText(const std::set<std::string>& names) {
  std::string text(kMark);
  text += "\r\n";
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

std::set<std::string> ReadManifest(const std::string& path) {
  std::string text;
  try {
    text = platform::Files().ReadFile(path);
  } catch (const platform::Error&) {
    return {};
  }
  std::set<std::string> names;
  bool marked = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts; start then passes the end and stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (!marked) {
      if (line != kMark) return {};
      marked = true;
    } else if (MayBeProjectFile(line)) {
      names.insert(line);
    }
  }
  return names;
}

}  // namespace scrivet::cli
