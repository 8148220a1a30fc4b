#pragma once
// scrivet-gen --html SITE: the site of a linked help project written into a folder, every file
// whole or not at all.

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Console.h"
#include "cli/StagedFile.h"
#include "html/SiteWriter.h"
#include "project/Project.h"

namespace scrivet::cli {

// Writes the site's files below folder, creating the folders they need; several threads may
// write at once. A file that already holds exactly the bytes asked for is left untouched, so a
// run over an unchanged site changes nothing. Without flushes a new file takes its name in one
// step once complete, where the system can; every other file is staged, and Commit gives the
// staged files their names in the order written, all at once: a site has a file per topic,
// tens of thousands for a large library, too many to flush one by one. A site that fails before
// Commit takes away the new files it made.
class FolderSiteOutput : public html::SiteOutput {
 public:
  FolderSiteOutput(std::string folder, bool sync) : folder_(std::move(folder)), sync_(sync) {}
  ~FolderSiteOutput() override;
  FolderSiteOutput(const FolderSiteOutput&) = delete;
  FolderSiteOutput& operator=(const FolderSiteOutput&) = delete;

  void Write(const std::string& path, std::string_view bytes) override;
  void Commit();

 private:
  void MakeFolder(const std::string& folder);

  std::string folder_;
  bool sync_;
  std::mutex mutex_;
  std::set<std::string> made_;  // folders created so far
  std::vector<StagedFile> staged_;
  std::vector<std::string> created_;  // new files already in place
  bool kept_ = false;                 // a file already held its bytes
};

// The site of the linked project: the contents document first, then the documents in input
// order, bitmaps from the template folder. False after reporting what could not be written.
bool WriteHtmlSite(const project::Project& project, const std::string& template_folder,
                   const std::string& folder, unsigned jobs, bool sync, Console& console);

}  // namespace scrivet::cli
