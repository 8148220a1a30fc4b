#include "cli/DurableCommit.h"

#include <map>
#include <set>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::cli {

void CommitDurably(std::vector<StagedFile>& files, bool sync) {
  platform::FileSystem& fs = platform::Files();
  std::map<std::string, bool> flushed;  // folder -> its whole file system was flushed
  std::set<std::string> folders;
  for (StagedFile& file : files) {
    const std::string folder = platform::paths::SplitPath(file.Target()).folder;
    folders.insert(folder);
    if (!sync) continue;
    auto [it, fresh] = flushed.emplace(folder, false);
    if (fresh) it->second = !fs.SyncFileSystem(folder);
    if (!it->second) file.Finish(true);
  }
  for (StagedFile& file : files) file.Commit(false);
  if (!sync) return;
  for (const std::string& folder : folders) {
    if (const std::error_code ec = fs.SyncFolder(folder)) {
      throw platform::InOutError("Cannot write the folder \"" + folder + "\" to the disk. " +
                                     platform::SystemErrorText(ec),
                                 ec.value());
    }
  }
}

}  // namespace scrivet::cli
