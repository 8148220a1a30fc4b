#pragma once
// scrivet-gen --html SITE: the site of a linked help project written into a folder, every file
// whole or not at all.

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "cli/Console.h"
#include "html/SiteWriter.h"
#include "project/Project.h"

namespace scrivet::cli {

// Writes the site's files below folder, creating the folders they need; several threads may
// write at once.
class FolderSiteOutput : public html::SiteOutput {
 public:
  explicit FolderSiteOutput(std::string folder) : folder_(std::move(folder)) {}
  void Write(const std::string& path, std::string_view bytes) override;

 private:
  std::string folder_;
  std::mutex mutex_;
  std::set<std::string> made_;  // folders created so far
};

// The site of the linked project: the contents document first, then the documents in input
// order, bitmaps from the template folder. False after reporting what could not be written.
bool WriteHtmlSite(const project::Project& project, const std::string& template_folder,
                   const std::string& folder, unsigned jobs, Console& console);

}  // namespace scrivet::cli
