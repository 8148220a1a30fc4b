/*
 * Orders disk flushes around renames: file contents first, then the new names, then the folders
 * holding them. With sync, a crash should therefore not leave a final name on unwritten contents.
 */
#include "cli/DurableCommit.h"

#include <set>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::cli {

void StagedFlush::Flush(StagedFile& file) {
  if (!Whole(platform::paths::SplitPath(file.Target()).folder)) file.Finish(true);
}

bool StagedFlush::Whole(const std::string& folder) {
  auto [it, fresh] = whole_.emplace(folder, false);
  // Only a folder's first file asks for the flush; a failure is remembered as false, so its later
  // files go straight to Finish(true).
  if (fresh) it->second = !platform::Files().SyncFileSystem(folder);
  return it->second;
}

platform::InOutError CannotFlushFolder(const std::string& folder, std::error_code ec) {
  return platform::InOutError(
      "Cannot write the folder \"" + folder + "\" to the disk. " + platform::SystemErrorText(ec),
      ec.value());
}

void SyncFolders(const std::set<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (const std::error_code ec = platform::Files().SyncFolder(folder)) {
      throw CannotFlushFolder(folder, ec);
    }
  }
}

void CommitDurably(std::vector<StagedFile>& files, bool sync) {
  StagedFlush flush;
  std::set<std::string> folders;
  for (StagedFile& file : files) {
    folders.insert(platform::paths::SplitPath(file.Target()).folder);
    if (sync) flush.Flush(file);
  }
  // Renames start after the whole flush loop, so a failed flush throws while every target is still
  // untouched.
  for (StagedFile& file : files) file.Commit(false);
  if (sync) SyncFolders(folders);
}

}  // namespace scrivet::cli
