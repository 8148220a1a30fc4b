#pragma once
// The generated units waiting to take their places on disk, committed a group at a time so that
// making them durable stays cheap: one flush of the file system for the whole group (file by
// file where the system has no such call), then the renames in input order. The names of a
// group reach the disk with the next group's flush of the same file system, which takes
// everything written before it along (a folder on a file system that cannot be flushed whole
// is flushed on its own then); the last group's folders are flushed one by one. A unit is
// handed over once its document and its name are on the disk. A unit with a help project
// commits both of its files or neither.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/DurableCommit.h"
#include "cli/UnitGenerator.h"

namespace scrivet::cli {

class CommitBatch {
 public:
  // published: where each output claimed is also told, for the workers to see.
  CommitBatch(bool sync, ClaimedOutputs& published) : sync_(sync), published_(published) {}

  // A unit's result, its files staged (or its failure); nothing reaches the disk until Flush.
  void Add(const std::string& input_path, UnitResult result);
  size_t Size() const { return units_.size(); }

  // Commits the group and hands each result of the group committed before it, its messages
  // complete, to done in input order (with flushes; without, the group's own). claimed maps
  // the output paths written so far in this run (lower case) to their inputs: a later unit
  // with the same output fails.
  using Done = std::function<void(const std::string& input_path, UnitResult& result)>;
  void Flush(std::map<std::string, std::string>& claimed, const Done& done);
  // Flush, then the last group's folders, and its results to done.
  void Finish(std::map<std::string, std::string>& claimed, const Done& done);

 private:
  struct Unit {
    std::string input_path;
    UnitResult result;
  };

  void SyncStaged(StagedFlush& flush);
  void Commit(Unit& unit, std::map<std::string, std::string>& claimed);
  // Makes the names of the group committed last durable: through flush where it flushed their
  // file system whole, else folder by folder. Then hands its results to done.
  void Settle(StagedFlush* flush, const Done& done);

  bool sync_;
  ClaimedOutputs& published_;
  std::vector<Unit> units_;                // this group
  std::vector<Unit> committed_;            // the group renamed last, its names not yet on the disk
  std::set<std::string> cleaned_folders_;  // stale temporary files already removed
  std::map<std::string, std::vector<Unit*>> renamed_into_;  // folder -> units of committed_
};

// Renames a unit's staged files into place, the project's and the document's: both or
// neither. Throws platform::Error naming the file that could not be written.
void CommitBoth(StagedFile* project, StagedFile& document);

}  // namespace scrivet::cli
