#include "cli/HtmlSite.h"

#include "cli/DurableCommit.h"
#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryFiles.h"

namespace scrivet::cli {
namespace {

// The site's "/" paths with the platform's separator.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return path;
}

// Whether the file at path holds exactly bytes: same size, then same content. Dates say
// nothing here: a page rendered again from the same documents is the same page.
bool Holds(const std::string& path, std::string_view bytes) {
  platform::FileSystem& files = platform::Files();
  const std::optional<platform::FileStamp> stamp = files.Stamp(path);
  if (!stamp || stamp->size != bytes.size()) return false;
  try {
    return files.ReadFile(path) == bytes;
  } catch (const platform::Error&) {
    return false;  // written again, which reports what is wrong with it
  }
}

}  // namespace

FolderSiteOutput::~FolderSiteOutput() {
  for (const std::string& path : created_) {
    (void)platform::Files().DeleteFile(path);
    platform::temporary_files::Forget(path);
  }
}

void FolderSiteOutput::MakeFolder(const std::string& folder) {
  std::lock_guard lock(mutex_);
  if (made_.contains(folder)) return;
  if (const std::error_code ec = platform::Files().CreateFolders(folder)) {
    throw platform::InOutError(
        "Cannot create the folder \"" + folder + "\". " + platform::SystemErrorText(ec),
        ec.value());
  }
  made_.insert(folder);
}

void FolderSiteOutput::Write(const std::string& path, std::string_view bytes) {
  const std::string target = JoinPath(folder_, Native(path));
  const size_t slash = path.rfind('/');
  MakeFolder(slash == std::string::npos ? folder_
                                        : JoinPath(folder_, Native(path.substr(0, slash))));
  if (Holds(target, bytes)) {
    std::lock_guard lock(mutex_);
    kept_ = true;
    return;
  }
  // Flushed files are staged, so that one flush of the file system covers them all before
  // they take their names.
  if (!sync_ && !platform::Files().CreateComplete(target, bytes)) {
    std::lock_guard lock(mutex_);
    created_.push_back(target);
    // An interrupt takes it away with the temporary files, as it would a staged one.
    platform::temporary_files::Add(target);
    return;
  }
  StagedFile staged(target, bytes, /*start_flush=*/sync_);
  std::lock_guard lock(mutex_);
  staged_.push_back(std::move(staged));
}

void FolderSiteOutput::Commit() {
  // A kept file may come from a run without flushes; the flush of the staged files covers it
  // where the system flushes a whole file system at once.
  const bool flush_kept = sync_ && kept_ && staged_.empty();
  CommitDurably(staged_, sync_);
  staged_.clear();
  if (flush_kept) {
    const std::error_code ec = platform::Files().SyncFileSystem(folder_);
    if (ec && ec != std::errc::function_not_supported) {
      throw platform::InOutError("Cannot write the folder \"" + folder_ + "\" to the disk. " +
                                     platform::SystemErrorText(ec),
                                 ec.value());
    }
  }
  for (const std::string& path : created_) platform::temporary_files::Forget(path);
  created_.clear();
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
