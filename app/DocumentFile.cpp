#include "app/DocumentFile.h"

#include <cerrno>
#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/OsFileErrors.h"
#include "platform/Paths.h"
#include "platform/StagedFile.h"
#include "platform/TemporaryFiles.h"

namespace scrivet::app {
namespace {

// The system's reason why the existing target may not be replaced (0: it may, or there is
// none). A rename would replace a file that has no write permission, so it is refused here.
int WriteRefusal(const std::string& target) {
  platform::FileSystem& files = platform::Files();
  if (!files.FileExists(target)) return 0;
  if (files.IsReadOnly(target)) return EACCES;
#ifndef _WIN32
  // "Read-only file system" and the like are the system's own words, kept as they are.
  if (::access(target.c_str(), W_OK) != 0) return errno;
#endif
  return 0;
}

}  // namespace

void SaveDocumentFile(const std::string& path, std::string_view bytes) {
  const std::string target = platform::FollowLinks(path);
  if (const int refusal = WriteRefusal(target))
    platform::detail::ThrowInOutError("create", path, refusal);
  // What saves that were killed left in the folder goes first.
  platform::temporary_files::RemoveStale(platform::paths::SplitPath(target).folder);
  std::optional<platform::StagedFile> staged;
  try {
    staged.emplace(target);
    staged->Write(bytes);
    staged->Finish(true);
  } catch (platform::Error& e) {
    // The file behind a link is a detail of the save: the message names the document.
    if (target != path) platform::NameInstead(e, target, path);
    throw;
  }
  try {
    staged->Commit(false);
  } catch (const platform::Error&) {
    throw platform::Error("Unable to complete the file save.\n\n" + path);
  }
  // The document is saved; its folder's new entry reaches the disk as soon as the system can.
  (void)platform::Files().SyncFolder(platform::paths::SplitPath(target).folder);
}

}  // namespace scrivet::app
