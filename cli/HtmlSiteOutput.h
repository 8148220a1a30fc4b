#pragma once
// The files of a site written into its folder, the site replaced whole: every file goes into a
// staging folder beside the site's (cli/ReplacedFolder.h), which takes the site's place in one
// step at Commit, so a reader finds the old site or the new one, never pages of both.
// - A file of the old site that already holds exactly the bytes asked for is shared into the
//   new site by a hard link, so a run over an unchanged site writes no page again.
// - The site's own folders (topics/, images/) are the site's alone; any other entry of the old
//   site's folder that the new site does not write (a compiled help file, a user's notes) is
//   carried over.
// A site that fails before Commit leaves the old site as it was and nothing of the new one.

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "cli/ReplacedFolder.h"
#include "html/SiteWriter.h"

namespace scrivet::cli {

class FolderSiteOutput : public html::SiteOutput {
 public:
  // Throws platform::Error when the staging folder cannot be made.
  FolderSiteOutput(std::string folder, bool sync);

  // Several threads may write at once.
  void Write(const std::string& path, std::string_view bytes) override;
  // Throws platform::Error naming the file or folder that could not be put in place.
  void Commit();
  // The file whose write failed, "" when none did.
  std::string FailedPath();

 private:
  std::string folder_;
  bool sync_;
  ReplacedFolder replaced_;
  std::mutex mutex_;
  std::set<std::string> top_names_;  // the names written at the site's top
  std::string failed_;
};

}  // namespace scrivet::cli
