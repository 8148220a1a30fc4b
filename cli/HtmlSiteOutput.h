#pragma once
// The files of a site written into its folder, each whole or not at all, as fast as the disk
// allows: a site has a file per topic, tens of thousands for a large library.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/DurableCommit.h"
#include "cli/StagedFile.h"
#include "html/SiteWriter.h"

namespace scrivet::cli {

// Writes the site's files below folder; several threads may write at once.
// - A file that already holds exactly the bytes asked for is left untouched, so a run over an
//   unchanged site changes nothing.
// - A folder of the site that is missing (topics/ of a new site) is filled under a hidden name
//   and takes its name whole at Commit: one flush of the file system and one rename for all of
//   its files.
// - Otherwise, without flushes, a new file takes its name in one step once complete, where the
//   system can; every other file is staged, and Commit gives the staged files their names in
//   the order written, all at once.
// A site that fails before Commit takes away the new files and folders it made.
class FolderSiteOutput : public html::SiteOutput {
 public:
  FolderSiteOutput(std::string folder, bool sync) : folder_(std::move(folder)), sync_(sync) {}
  ~FolderSiteOutput() override;
  FolderSiteOutput(const FolderSiteOutput&) = delete;
  FolderSiteOutput& operator=(const FolderSiteOutput&) = delete;

  void Write(const std::string& path, std::string_view bytes) override;
  // Throws platform::Error naming the file or folder that could not be put in place.
  void Commit();

 private:
  struct Folder {
    // The names it held before the site was written; nullopt when it could not be listed.
    std::optional<std::set<std::string>> names;
    std::string staging;             // the hidden folder filled in its place, until Commit
    std::vector<std::string> files;  // written into staging
  };

  // The folder of the site at path, created when missing, or staged when may_stage (a folder
  // right in the site's). Call with mutex_ held.
  Folder& FolderAt(const std::string& path, bool may_stage);
  void FlushHiddenFolders(StagedFlush& flush);
  void PutFoldersInPlace(std::set<std::string>& renamed_into);

  std::string folder_;
  bool sync_;
  std::mutex mutex_;
  std::map<std::string, Folder> folders_;
  std::vector<StagedFile> staged_;
  std::vector<std::string> created_;  // new files already in place
  bool kept_ = false;                 // a file already held its bytes
};

}  // namespace scrivet::cli
