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

namespace scrivet::app {
namespace {

bool MayNotWrite(const std::string& target) {
  platform::FileSystem& files = platform::Files();
  if (!files.FileExists(target)) return false;
  if (files.IsReadOnly(target)) return true;
#ifndef _WIN32
  return ::access(target.c_str(), W_OK) != 0;
#else
  return false;
#endif
}

}  // namespace

void SaveDocumentFile(const std::string& path, std::string_view bytes) {
  const std::string target = platform::FollowLinks(path);
  if (MayNotWrite(target)) platform::detail::ThrowInOutError("create", path, EACCES);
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
