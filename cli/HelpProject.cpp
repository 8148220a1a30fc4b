/*
 * Fills a project description for one document and its bitmap folder, then has the project code
 * turn it into text.
 */
#include "cli/HelpProject.h"

#include "platform/Paths.h"
#include "project/HelpProjectText.h"

namespace scrivet::cli {

std::string HelpProjectText(const std::string& unit_name, const std::string& bitmap_folder,
                            const std::string& document_file_name) {
  std::string folder = bitmap_folder;
  // "C:\Help\" and "/usr/lib/scrivet/" lose their last separator; a root keeps it.
  if (folder.size() > 1 && platform::paths::IsDelimiter(folder.back()) &&
      folder[folder.size() - 2] != ':') {
    // In "C:\" a colon stands before the separator and "/" is a single character, so neither gets
    // here.
    folder.pop_back();
  }
  project::HelpProjectFile file;
  file.title = unit_name + " Help";
  file.bitmap_root = folder;
  file.files.push_back(document_file_name);
  file.windows.emplace_back(project::kExampleWindow);
  return project::HelpProjectFileText(file);
}

}  // namespace scrivet::cli
