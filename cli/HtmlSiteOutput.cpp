#include "cli/HtmlSiteOutput.h"

#include <algorithm>
#include <optional>
#include <span>

#include "cli/DurableCommit.h"
#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/ParallelFor.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "project/Contents.h"

namespace scrivet::cli {
namespace {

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

// The site's own folders, also where a run writes nothing into them: what they held before goes
// with the old site. Every folder a run writes into is the site's too.
const char* const kOwnFolders[] = {"topics", "images", "contents"};

}  // namespace

FolderSiteOutput::FolderSiteOutput(std::string folder, bool sync, unsigned jobs)
    : folder_(std::move(folder)), sync_(sync), jobs_(std::max(1u, jobs)), replaced_(folder_) {}

void FolderSiteOutput::Write(const std::string& path, std::string_view bytes) {
  const std::string target = JoinPath(folder_, WithNativeSeparators(path));
  try {
    const bool kept = Holds(target, bytes);
    if (!kept) replaced_.Write(path, std::span<const std::string_view>(&bytes, 1));
    std::lock_guard lock(mutex_);
    top_names_.insert(path.substr(0, path.find('/')));
    written_.insert(path);
    if (kept) {
      kept_.push_back(path);
    } else {
      changed_ = true;
    }
  } catch (...) {
    std::lock_guard lock(mutex_);
    if (failed_.empty()) failed_ = target;
    throw;
  }
}

std::set<std::string> FolderSiteOutput::OwnFolders() const {
  std::set<std::string> folders(std::begin(kOwnFolders), std::end(kOwnFolders));
  for (const std::string& path : written_) {
    if (const size_t slash = path.find('/'); slash != std::string::npos) {
      folders.insert(path.substr(0, slash));
    }
  }
  return folders;
}

std::set<std::string> FolderSiteOutput::OldTopNames() const {
  std::set<std::string> names;
  for (const std::string& top : top_names_) {
    if (!top.ends_with(".hhp")) continue;
    std::string text;
    try {
      text = platform::Files().ReadFile(JoinPath(folder_, top));
    } catch (const platform::Error&) {
      continue;  // no earlier site of this name
    }
    const std::string base = top.substr(0, top.size() - 4);
    for (const char* own : {".hhc", ".hhk", ".hhp"}) names.insert(base + own);
    for (const std::string& file : project::ProjectFileList(text)) {
      // Only a name of the kind the site writes, so an edited project cannot name a user's file.
      const std::string name = file.substr(0, file.find('/'));
      const std::string ext = platform::LowerCase(platform::paths::ExtractFileExt(name));
      if (name != file || name.find('\\') != std::string::npos) continue;
      if (ext == ".html" || ext == ".js" || ext == ".css") names.insert(name);
    }
  }
  return names;
}

bool FolderSiteOutput::OwnFoldersHoldOnlyWhatWasWritten() {
  for (const std::string& folder : OwnFolders()) {
    std::vector<platform::FolderEntry> entries;
    const std::error_code ec = platform::Files().ListFolder(JoinPath(folder_, folder), entries);
    if (ec == std::errc::no_such_file_or_directory) continue;
    if (ec) return false;
    for (const platform::FolderEntry& entry : entries) {
      if (!written_.contains(folder + "/" + entry.name)) return false;
    }
  }
  return true;
}

void FolderSiteOutput::Commit() {
  // Every file held its bytes already and nothing of the old site's own is left over: the old
  // site is the new one, and nothing needs to change.
  const std::set<std::string> old_top = OldTopNames();
  const bool old_top_written =
      std::all_of(old_top.begin(), old_top.end(),
                  [&](const std::string& name) { return top_names_.contains(name); });
  if (!changed_ && old_top_written && OwnFoldersHoldOnlyWhatWasWritten()) {
    // A kept file may come from a run without flushes.
    if (sync_ && platform::Files().SyncFileSystem(folder_)) {
      for (const std::string& path : kept_) {
        const std::string file = JoinPath(folder_, WithNativeSeparators(path));
        if (const std::error_code ec = platform::Files().SyncFile(file)) {
          throw CannotFlushFile(file, ec);
        }
      }
    }
    return;
  }
  // The files that hold their bytes are shared into the new site, on several threads.
  platform::ParallelFor(
      kept_.size(),
      [&](size_t i) {
        const std::string& path = kept_[i];
        const std::string old = JoinPath(folder_, WithNativeSeparators(path));
        if (replaced_.Share(old, path)) return;
        // No link to be had: a copy of the bytes it holds.
        const std::string bytes = platform::Files().ReadFile(old);
        const std::string_view view = bytes;
        replaced_.Write(path, std::span<const std::string_view>(&view, 1));
      },
      jobs_);
  std::set<std::string> owned = top_names_;
  owned.insert(old_top.begin(), old_top.end());
  for (const std::string& folder : OwnFolders()) owned.insert(folder);
  replaced_.Switch(owned, sync_);
}

std::string FolderSiteOutput::FailedPath() {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace scrivet::cli
