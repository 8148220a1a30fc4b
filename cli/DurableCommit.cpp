/*
 * Makes staged files durable by flushing a folder's whole file system where that works and file by
 * file otherwise, and words the errors for failed flushes.
 */
#include "cli/DurableCommit.h"

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::cli {

void StagedFlush::Flush(StagedFile& file) {
  if (!Whole(platform::paths::SplitPath(file.Target()).folder)) file.Finish(true);
}

bool StagedFlush::Whole(const std::string& folder) {
  auto [it, fresh] = whole_.emplace(folder, false);
  // The answer, failure included, is kept for the life of this object, so files staged after a
  // folder's flush need a new StagedFlush.
  if (fresh) it->second = !platform::Files().SyncFileSystem(folder);
  return it->second;
}

platform::InOutError CannotFlushFolder(const std::string& folder, std::error_code ec) {
  return platform::InOutError(
      "Cannot write the folder \"" + folder + "\" to the disk. " + platform::SystemErrorText(ec),
      ec.value());
}

platform::InOutError CannotFlushFile(const std::string& file, std::error_code ec) {
  return platform::InOutError(
      "Cannot write file \"" + file + "\". " + platform::SystemErrorText(ec), ec.value());
}

}  // namespace scrivet::cli
