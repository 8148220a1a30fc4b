/*
 * Copies a linked help project into the site writer's input, writes the site through a folder
 * output and commits it last. The contents document goes in ahead of the others, which keep their
 * order. An exception while writing or committing becomes one console error and a false result.
 */
#include "cli/HtmlSite.h"

#include <optional>

#include "cli/HtmlSiteOutput.h"
#include "cli/UnitGenerator.h"
#include "platform/Errors.h"
#include "platform/ParallelFor.h"

namespace scrivet::cli {

bool WriteHtmlSite(const project::Project& project, const std::string& template_folder,
                   const std::string& folder, unsigned jobs, bool sync, Console& console) {
  html::SiteInput input;
  input.name = project.name;
  // The site reads the linked documents whole: joined here, on several threads.
  std::vector<std::string> linked(project.documents.size());
  // Each call fills only its own slot, so the threads need no lock and the order is kept.
  platform::ParallelFor(linked.size(),
                        [&](size_t d) { linked[d] = project.documents[d].Linked(); });
  input.documents.push_back(
      {project.contents_document.file_name, project.contents_document.generated});
  for (size_t d = 0; d < linked.size(); ++d) {
    input.documents.push_back({project.documents[d].file_name, linked[d]});
  }
  for (const project::ContentsEntry& entry : project.contents) {
    input.contents.push_back({entry.level, entry.title, entry.id});
  }
  if (!project.hierarchy.empty()) input.hierarchy_id = project.hierarchy_id;
  for (const project::HierarchyEntry& entry : project.hierarchy) {
    input.hierarchy.push_back({entry.depth, entry.id});
  }
  if (!template_folder.empty()) input.bitmap_folders.push_back(template_folder);
  // Declared outside the try so that the handler can ask which path failed; it is still empty when
  // its constructor threw, and the site folder is named instead.
  std::optional<FolderSiteOutput> output;
  try {
    output.emplace(folder, sync, jobs);
    html::WriteSite(input, *output, jobs);
    output->Commit();
  } catch (...) {
    const std::string failed = output ? output->FailedPath() : std::string();
    console.Error(failed.empty() ? folder : failed, 0, UnexpectedFailure(std::current_exception()));
    return false;
  }
  return true;
}

}  // namespace scrivet::cli
