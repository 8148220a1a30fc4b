#include "html/BitmapStore.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::html {
namespace {

// A bare file name only: bitmaps come from the bitmap folders and nowhere else, and a name
// such as "..\x.bmp" cannot reach outside them.
std::string BareName(const std::string& reference) {
  std::string name = platform::Trim(reference);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  return name == "." || name == ".." ? "" : name;
}

}  // namespace

BitmapStore::BitmapStore(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::optional<std::string> BitmapStore::Find(const std::string& file) const {
  platform::FileSystem& files = platform::Files();
  for (const std::string& folder : folders_) {
    if (folder.empty()) continue;
    const std::string folder_path = platform::paths::IncludeTrailingPathDelimiter(folder);
    // Files written on Windows often differ from their references in letter case only.
    for (const std::string& candidate : {file, platform::LowerCase(file)}) {
      if (files.FileExists(folder_path + candidate)) return folder_path + candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> BitmapStore::Use(const std::string& reference) {
  std::lock_guard lock(mutex_);
  if (const auto known = by_reference_.find(reference); known != by_reference_.end()) {
    return known->second;
  }
  const std::string file = BareName(reference);
  std::optional<std::string> site_path;
  if (!file.empty()) {
    if (const std::optional<std::string> source = Find(file)) {
      site_path = "images/" + file;
      used_.emplace(*site_path, *source);
    }
  }
  by_reference_.emplace(reference, site_path);
  return site_path;
}

std::map<std::string, std::string> BitmapStore::Used() const {
  std::lock_guard lock(mutex_);
  return used_;
}

}  // namespace scrivet::html
