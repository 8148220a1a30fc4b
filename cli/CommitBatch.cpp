#include "cli/CommitBatch.h"

#include <algorithm>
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

// Groups handed over and not yet renamed at most, before Add waits for the disk: enough that the
// disk's pauses do not hold up the workers, few enough that few temporary files are left at any
// time.
constexpr size_t kWaitingGroups = 8;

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

CommitBatch::CommitBatch(bool sync, size_t group, ClaimedOutputs& claimed, Done done)
    : sync_(sync), group_(std::max<size_t>(group, 1)), claimed_(claimed), done_(std::move(done)) {}

CommitBatch::~CommitBatch() {
  StopFlusher();
}

void CommitBatch::Add(const std::string& input_path, UnitResult result) {
  building_.units.push_back({input_path, std::move(result)});
  Claim(building_.units.back());
  if (building_.units.size() >= group_) HandOver();
  if (sync_) Progress([&] { return waiting_ < kWaitingGroups * group_; });
}

void CommitBatch::Finish() {
  HandOver();
  if (!sync_) return;
  Progress([&] { return waiting_ == 0; });
  StopFlusher();
  Progress([] { return true; });
  // Nothing is flushed after the last renames: their folders are flushed one by one.
  Settle(renamed_, nullptr);
  for (Group& group : renamed_) Report(group);
  renamed_.clear();
}

void CommitBatch::HandOver() {
  if (building_.units.empty()) return;
  Group group = std::move(building_);
  building_ = Group{};
  if (!sync_) {
    Commit(group);
    Report(group);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    waiting_ += group.units.size();
    to_flush_.push_back(std::move(group));
  }
  if (!flusher_.joinable()) flusher_ = std::thread([this] { FlushLoop(); });
  changed_.notify_all();
}

void CommitBatch::Progress(const std::function<bool()>& enough) {
  for (;;) {
    std::deque<Group> settled, flushed;
    bool done;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock,
                    [&] { return failure_ || !settled_.empty() || !flushed_.empty() || enough(); });
      if (failure_) std::rethrow_exception(failure_);
      settled.swap(settled_);
      flushed.swap(flushed_);
      done = flushed.empty() && enough();
    }
    // The settled groups come before the ones flushed since, in input order.
    for (Group& group : settled) Report(group);
    for (Group& group : flushed) {
      Commit(group);
      {
        std::lock_guard lock(mutex_);
        waiting_ -= group.units.size();
        renamed_.push_back(std::move(group));
      }
    }
    if (done) return;
  }
}

void CommitBatch::StopFlusher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (flusher_.joinable()) flusher_.join();
}

void CommitBatch::FlushLoop() {
  for (;;) {
    std::deque<Group> to_flush, to_settle;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !to_flush_.empty(); });
      if (stop_) return;
      to_flush.swap(to_flush_);
      // Renamed before this flush starts: their names reach the disk with it.
      to_settle.swap(renamed_);
    }
    try {
      StagedFlush flush;
      for (Group& group : to_flush) SyncStaged(group, flush);
      Settle(to_settle, &flush);
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      changed_.notify_all();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      for (Group& group : to_flush) flushed_.push_back(std::move(group));
      for (Group& group : to_settle) settled_.push_back(std::move(group));
    }
    changed_.notify_all();
  }
}

void CommitBatch::SyncStaged(Group& group, StagedFlush& flush) {
  for (Unit& unit : group.units) {
    if (!unit.result.Generated() || unit.result.skipped) continue;
    for (StagedFile* file : StagedFiles(unit.result)) {
      try {
        flush.Flush(*file);
      } catch (...) {
        unit.result.messages.push_back(UnexpectedFailure(std::current_exception()));
        break;
      }
    }
  }
}

void CommitBatch::Settle(std::deque<Group>& groups, StagedFlush* flush) {
  std::map<std::string, std::vector<Unit*>> renamed_into;
  for (Group& group : groups) {
    for (auto& [folder, units] : group.renamed_into) {
      std::vector<Unit*>& all = renamed_into[folder];
      all.insert(all.end(), units.begin(), units.end());
    }
  }
  platform::FileSystem& files = platform::Files();
  for (const auto& [folder, units] : renamed_into) {
    if (flush != nullptr && flush->Whole(folder)) continue;
    const std::error_code ec = files.SyncFolder(folder);
    if (!ec) continue;
    for (Unit* unit : units) {
      unit->result.messages.push_back(CannotFlushFolder(folder, ec).Message());
    }
  }
}

void CommitBatch::Report(Group& group) {
  for (Unit& unit : group.units) done_(unit.input_path, unit.result);
}

void CommitBatch::Commit(Group& group) {
  for (Unit& unit : group.units) {
    if (Commit(unit)) group.renamed_into[FolderOfFile(unit.result.document_path)].push_back(&unit);
  }
}

void CommitBatch::Claim(Unit& unit) {
  UnitResult& result = unit.result;
  if (!result.Generated() || result.skipped || !result.document_file) return;
  if (const std::optional<std::string> earlier =
          claimed_.Claim(result.document_path, unit.input_path)) {
    // Its staged files go with the unit once it is reported: by then the disk has taken them,
    // so removing them does not wait for it.
    result.messages.push_back(CollisionMessage(result.document_path, *earlier));
  }
}

bool CommitBatch::Commit(Unit& unit) {
  UnitResult& result = unit.result;
  if (!result.Generated() || result.skipped || !result.document_file) return false;
  const std::string folder = FolderOfFile(result.document_path);
  // Temporary files of earlier runs of this kind whose process has ended go first.
  if (cleaned_folders_.insert(folder).second) platform::temporary_files::RemoveStale(folder);
  try {
    CommitBoth(result.project_file ? &*result.project_file : nullptr, *result.document_file);
    return true;
  } catch (...) {
    result.messages.push_back(UnexpectedFailure(std::current_exception()));
    return false;
  }
}

}  // namespace scrivet::cli
