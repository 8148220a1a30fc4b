#include "cli/CommitBatch.h"

#include <filesystem>

#include "cli/DurableCommit.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/TemporaryFiles.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace {

std::string FolderOfFile(const std::string& path) {
  return platform::paths::SplitPath(path).folder;
}

std::vector<StagedFile*> StagedFiles(UnitResult& result) {
  std::vector<StagedFile*> files;
  if (result.project_file) files.push_back(&*result.project_file);
  if (result.document_file) files.push_back(&*result.document_file);
  return files;
}

// Something that is not a file where a file should go (a folder) fails the unit before any
// of its files is renamed.
void CheckReplaceable(const StagedFile& file) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(platform::NativePath(file.Target()), ec);
  if (!std::filesystem::is_directory(status)) return;
  throw platform::InOutError("Cannot replace file \"" + file.Target() + "\". It is a folder.", 0);
}

}  // namespace

void CommitBoth(StagedFile* project, StagedFile& document) {
  if (project == nullptr) {
    document.Commit(false);
    return;
  }
  CheckReplaceable(*project);
  CheckReplaceable(document);
  // The old project keeps a second name until the document is in place, so that it can come
  // back when the document fails.
  platform::FileSystem& files = platform::Files();
  const std::string target = project->Target();
  std::string saved;
  if (files.FileExists(target)) {
    saved = platform::temporary_files::PathFor(target);
    platform::temporary_files::Add(saved);
    if (files.LinkOrCopyFile(target, saved)) {
      platform::temporary_files::Forget(saved);
      saved.clear();
    }
  }
  const auto forget_saved = [&] {
    if (saved.empty()) return;
    (void)files.DeleteFile(saved);
    platform::temporary_files::Forget(saved);
  };
  try {
    project->Commit(false);
  } catch (...) {
    forget_saved();
    throw;
  }
  try {
    document.Commit(false);
  } catch (...) {
    if (saved.empty() || files.RenameFile(saved, target)) (void)files.DeleteFile(target);
    forget_saved();
    throw;
  }
  forget_saved();
}

void CommitBatch::Add(const std::string& input_path, UnitResult result) {
  units_.push_back({input_path, std::move(result)});
}

void CommitBatch::Flush(std::map<std::string, std::string>& claimed, const Done& done) {
  StagedFlush flush;
  if (sync_) SyncStaged(flush);
  Settle(&flush, done);
  for (Unit& unit : units_) Commit(unit, claimed);
  committed_ = std::move(units_);
  units_.clear();
  if (!sync_) Settle(nullptr, done);
}

void CommitBatch::Finish(std::map<std::string, std::string>& claimed, const Done& done) {
  Flush(claimed, done);
  Settle(nullptr, done);
}

void CommitBatch::SyncStaged(StagedFlush& flush) {
  for (Unit& unit : units_) {
    if (!unit.result.Generated() || unit.result.skipped) continue;
    for (StagedFile* file : StagedFiles(unit.result)) {
      try {
        flush.Flush(*file);
      } catch (const platform::Error& e) {
        unit.result.messages.push_back(e.Message());
        break;
      }
    }
  }
}

void CommitBatch::Settle(StagedFlush* flush, const Done& done) {
  platform::FileSystem& files = platform::Files();
  for (const auto& [folder, units] : renamed_into_) {
    if (!sync_ || (flush != nullptr && flush->Whole(folder))) continue;
    const std::error_code ec = files.SyncFolder(folder);
    if (!ec) continue;
    for (Unit* unit : units) {
      unit->result.messages.push_back(CannotFlushFolder(folder, ec).Message());
    }
  }
  for (Unit& unit : committed_) done(unit.input_path, unit.result);
  committed_.clear();
  renamed_into_.clear();
}

void CommitBatch::Commit(Unit& unit, std::map<std::string, std::string>& claimed) {
  UnitResult& result = unit.result;
  if (!result.Generated() || result.skipped || !result.document_file) return;
  const std::string key = platform::LowerCase(result.document_path);
  if (const auto earlier = claimed.find(key); earlier != claimed.end()) {
    result.messages.push_back(CollisionMessage(result.document_path, earlier->second));
    result.document_file.reset();
    result.project_file.reset();
    return;
  }
  claimed.emplace(key, unit.input_path);
  published_.Claim(result.document_path, unit.input_path);
  const std::string folder = FolderOfFile(result.document_path);
  // Temporary files of earlier runs of this kind whose process has ended go first.
  if (cleaned_folders_.insert(folder).second) platform::temporary_files::RemoveStale(folder);
  try {
    CommitBoth(result.project_file ? &*result.project_file : nullptr, *result.document_file);
    renamed_into_[folder].push_back(&unit);
  } catch (const platform::Error& e) {
    result.messages.push_back(e.Message());
  }
}

}  // namespace scrivet::cli
