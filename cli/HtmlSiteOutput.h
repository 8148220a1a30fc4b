#pragma once
// The files of a site written into its folder, the site replaced whole: every file goes into a
// staging folder beside the site's (cli/ReplacedFolder.h), which takes the site's place in one
// step at Commit, so a reader finds the old site or the new one, never pages of both.
// - A file of the old site that already holds exactly the bytes asked for is shared into the
//   new site by a hard link, so a run over a changed site writes only the pages that changed;
//   where every file holds its bytes and the site's own folders hold nothing else, the old site
//   is the new one and stays as it is.
// - The site's own folders (topics/, images/, contents/ and any it writes into) are the site's
//   alone, and so are the pages at its top that the old site's HTML Help project lists; any
//   other entry of the old site's folder that the new site does not write (a compiled help
//   file, a user's notes) is carried over.
// A site that fails before Commit leaves the old site as it was and nothing of the new one.

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ReplacedFolder.h"
#include "html/SiteWriter.h"

namespace scrivet::cli {

class FolderSiteOutput : public html::SiteOutput {
 public:
  // Throws platform::Error when the staging folder cannot be made. jobs: the threads that
  // may share the unchanged files at once.
  FolderSiteOutput(std::string folder, bool sync, unsigned jobs = 1);

  // Several threads may write at once.
  void Write(const std::string& path, std::string_view bytes) override;
  // Throws platform::Error naming the file or folder that could not be put in place.
  void Commit();
  // The file whose write failed, "" when none did.
  std::string FailedPath();

 private:
  // The files at the top of the old site's folder that it wrote, as its HTML Help project lists
  // them (with the project's own three files): what the new site does not write of them goes.
  std::set<std::string> OldTopNames() const;
  // The site's folders: its own and every one written into.
  std::set<std::string> OwnFolders() const;
  // Whether the site's folders in the old site hold only files written now.
  bool OwnFoldersHoldOnlyWhatWasWritten();

  std::string folder_;
  bool sync_;
  unsigned jobs_;
  ReplacedFolder replaced_;
  std::mutex mutex_;
  std::set<std::string> top_names_;  // the names written at the site's top
  std::set<std::string> written_;    // every path written
  std::vector<std::string> kept_;    // the paths whose old file held the bytes already
  bool changed_ = false;             // a file was written anew
  std::string failed_;
};

}  // namespace scrivet::cli
