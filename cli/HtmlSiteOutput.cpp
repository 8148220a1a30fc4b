#include "cli/HtmlSiteOutput.h"

#include <optional>
#include <span>

#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::cli {
namespace {

// The site's "/" paths with the platform's separator.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return path;
}

// Whether the file at path holds exactly bytes: same size, then same content. Dates say
// nothing here: a page rendered again from the same documents is the same page.
bool Holds(const std::string& path, std::string_view bytes) {
  platform::FileSystem& files = platform::Files();
  const std::optional<platform::FileStamp> stamp = files.Stamp(path);
  if (!stamp || stamp->size != bytes.size()) return false;
  try {
    return files.ReadFile(path) == bytes;
  } catch (const platform::Error&) {
    return false;  // written again, which reports what is wrong with it
  }
}

// The site's own folders: what they held before goes with the old site.
const char* const kOwnFolders[] = {"topics", "images"};

}  // namespace

FolderSiteOutput::FolderSiteOutput(std::string folder, bool sync)
    : folder_(std::move(folder)), sync_(sync), replaced_(folder_) {}

void FolderSiteOutput::Write(const std::string& path, std::string_view bytes) {
  const std::string target = JoinPath(folder_, Native(path));
  try {
    {
      std::lock_guard lock(mutex_);
      top_names_.insert(path.substr(0, path.find('/')));
    }
    if (Holds(target, bytes) && replaced_.Share(target, path)) return;
    replaced_.Write(path, std::span<const std::string_view>(&bytes, 1));
  } catch (...) {
    std::lock_guard lock(mutex_);
    if (failed_.empty()) failed_ = target;
    throw;
  }
}

void FolderSiteOutput::Commit() {
  std::set<std::string> owned = top_names_;
  for (const char* folder : kOwnFolders) owned.insert(folder);
  replaced_.Switch(owned, sync_);
}

std::string FolderSiteOutput::FailedPath() {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace scrivet::cli
