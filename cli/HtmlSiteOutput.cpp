#include "cli/HtmlSiteOutput.h"

#include <filesystem>

#include "cli/DurableCommit.h"
#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/TemporaryFiles.h"

namespace scrivet::cli {
namespace {

// The site's "/" paths with the platform's separator.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return path;
}

void MakeFolder(const std::string& path, const std::string& named) {
  if (const std::error_code ec = platform::Files().CreateFolders(path)) {
    throw CannotCreateFolder(named, ec);
  }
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

// A file of a folder that nobody sees yet, errors naming target.
void WriteHidden(const std::string& file, const std::string& target, std::string_view bytes) {
  if (!platform::Files().CreateComplete(file, bytes)) return;
  try {
    const std::unique_ptr<platform::TextWriter> writer = platform::Files().OpenWrite(file);
    writer->Write(bytes);
    writer->Close();
  } catch (platform::Error& e) {
    platform::NameInstead(e, file, target);
    (void)platform::Files().DeleteFile(file);
    throw;
  }
}

bool LooksTemporary(const std::string& name) {
  return name.starts_with('.') && name.ends_with(".tmp");
}

}  // namespace

FolderSiteOutput::~FolderSiteOutput() {
  platform::FileSystem& files = platform::Files();
  for (const std::string& path : created_) {
    (void)files.DeleteFile(path);
    platform::temporary_files::Forget(path);
  }
  for (auto& [path, folder] : folders_) {
    if (folder.staging.empty()) continue;
    for (const std::string& file : folder.files) {
      (void)files.DeleteFile(file);
      platform::temporary_files::Forget(file);
    }
    std::error_code ec;
    std::filesystem::remove(platform::NativePath(folder.staging), ec);
  }
}

FolderSiteOutput::Folder& FolderSiteOutput::FolderAt(const std::string& path, bool may_stage) {
  if (const auto known = folders_.find(path); known != folders_.end()) return known->second;
  if (may_stage) FolderAt(folder_, false);
  // One listing instead of asking for each file: in a folder that many threads fill, each
  // question for a name not there waits for the files being created.
  Folder folder;
  std::vector<platform::FolderEntry> entries;
  const std::error_code listed = platform::Files().ListFolder(path, entries);
  if (!listed) {
    folder.names.emplace();
    bool stale = false;
    for (platform::FolderEntry& entry : entries) {
      stale = stale || LooksTemporary(entry.name);
      folder.names->insert(std::move(entry.name));
    }
    // What runs that were killed left behind.
    if (stale) platform::temporary_files::RemoveStale(path);
  } else if (listed == std::errc::no_such_file_or_directory && may_stage) {
    folder.staging = platform::temporary_files::PathFor(path);
    MakeFolder(folder.staging, path);
  } else {
    MakeFolder(path, path);
    if (listed == std::errc::no_such_file_or_directory) folder.names.emplace();
  }
  return folders_.emplace(path, std::move(folder)).first->second;
}

void FolderSiteOutput::Write(const std::string& path, std::string_view bytes) {
  const std::string target = JoinPath(folder_, Native(path));
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  std::unique_lock lock(mutex_);
  Folder& folder =
      slash == std::string::npos
          ? FolderAt(folder_, false)
          : FolderAt(JoinPath(folder_, Native(path.substr(0, slash))), path.find('/') == slash);
  if (!folder.staging.empty()) {
    const std::string file = JoinPath(folder.staging, name);
    lock.unlock();
    WriteHidden(file, target, bytes);
    lock.lock();
    folder.files.push_back(file);
    // An interrupt takes it away with the temporary files.
    platform::temporary_files::Add(file);
    return;
  }
  const bool may_hold = !folder.names || folder.names->contains(name);
  lock.unlock();
  if (may_hold && Holds(target, bytes)) {
    lock.lock();
    kept_ = true;
    return;
  }
  // A file to replace, and every flushed file, is staged: one flush of the file system then
  // covers all of them before they take their names.
  if (!may_hold && !sync_ && !platform::Files().CreateComplete(target, bytes)) {
    lock.lock();
    created_.push_back(target);
    platform::temporary_files::Add(target);
    return;
  }
  StagedFile staged(target, bytes, /*start_flush=*/sync_);
  lock.lock();
  staged_.push_back(std::move(staged));
}

void FolderSiteOutput::Commit() {
  StagedFlush flush;
  if (sync_) {
    FlushHiddenFolders(flush);
    for (StagedFile& file : staged_) flush.Flush(file);
    // A kept file may come from a run without flushes.
    if (kept_) (void)flush.Whole(folder_);
  }
  std::set<std::string> renamed_into;
  PutFoldersInPlace(renamed_into);
  for (StagedFile& file : staged_) {
    renamed_into.insert(platform::paths::SplitPath(file.Target()).folder);
    file.Commit(false);
  }
  staged_.clear();
  for (const std::string& path : created_) platform::temporary_files::Forget(path);
  created_.clear();
  if (sync_) SyncFolders(renamed_into);
}

void FolderSiteOutput::FlushHiddenFolders(StagedFlush& flush) {
  platform::FileSystem& files = platform::Files();
  for (const auto& [path, folder] : folders_) {
    if (folder.staging.empty() || flush.Whole(folder.staging)) continue;
    // Where the file system cannot be flushed at once: each file, then the names in the
    // folder, before the folder takes its own.
    for (const std::string& file : folder.files) {
      if (const std::error_code ec = files.SyncFile(file)) {
        const std::string target = JoinPath(path, platform::paths::SplitPath(file).name);
        throw platform::InOutError(
            "Cannot write file \"" + target + "\". " + platform::SystemErrorText(ec), ec.value());
      }
    }
    if (const std::error_code ec = files.SyncFolder(folder.staging)) {
      throw CannotFlushFolder(path, ec);
    }
  }
}

// The folders filled under hidden names come first: their files are in place before the
// pages and the project that name them.
void FolderSiteOutput::PutFoldersInPlace(std::set<std::string>& renamed_into) {
  for (auto& [path, folder] : folders_) {
    if (folder.staging.empty()) continue;
    if (const std::error_code ec = platform::Files().RenameFile(folder.staging, path)) {
      throw CannotCreateFolder(path, ec);
    }
    for (const std::string& file : folder.files) platform::temporary_files::Forget(file);
    folder.staging.clear();
    folder.files.clear();
    renamed_into.insert(folder_);
  }
}

}  // namespace scrivet::cli
