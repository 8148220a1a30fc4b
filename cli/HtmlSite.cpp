#include "cli/HtmlSite.h"

#include "cli/DurableCommit.h"
#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::cli {
namespace {

// The site's "/" paths with the platform's separator.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return path;
}

}  // namespace

void FolderSiteOutput::Write(const std::string& path, std::string_view bytes) {
  const std::string target = JoinPath(folder_, Native(path));
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? folder_ : JoinPath(folder_, Native(path.substr(0, slash)));
  {
    std::lock_guard lock(mutex_);
    if (!made_.contains(folder)) {
      if (const std::error_code ec = platform::Files().CreateFolders(folder)) {
        throw platform::InOutError(
            "Cannot create the folder \"" + folder + "\". " + platform::SystemErrorText(ec),
            ec.value());
      }
      made_.insert(folder);
    }
  }
  StagedFile staged(target, bytes, /*start_flush=*/sync_);
  std::lock_guard lock(mutex_);
  staged_.push_back(std::move(staged));
}

void FolderSiteOutput::Commit() {
  CommitDurably(staged_, sync_);
  staged_.clear();
}

bool WriteHtmlSite(const project::Project& project, const std::string& template_folder,
                   const std::string& folder, unsigned jobs, bool sync, Console& console) {
  html::SiteInput input;
  input.name = project.name;
  input.documents.push_back({project.contents_document.file_name, project.contents_document.bytes});
  for (const project::LinkedDocument& document : project.documents) {
    input.documents.push_back({document.file_name, document.bytes});
  }
  for (const project::ContentsEntry& entry : project.contents) {
    input.contents.push_back({entry.level, entry.title, entry.id});
  }
  if (!template_folder.empty()) input.bitmap_folders.push_back(template_folder);
  try {
    FolderSiteOutput output(folder, sync);
    html::WriteSite(input, output, jobs);
    output.Commit();
  } catch (const platform::Error& e) {
    console.Report(folder, e.Message());
    return false;
  }
  return true;
}

}  // namespace scrivet::cli
