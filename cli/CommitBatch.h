#pragma once
// The generated units waiting to take their places on disk, committed a group at a time so that
// making them durable stays cheap: one flush of the file system for the whole group (file by
// file where the system has no such call), then the renames in input order, then one flush
// per folder. A unit with a help project commits both of its files or neither.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/UnitGenerator.h"

namespace scrivet::cli {

class CommitBatch {
 public:
  // published: where each output claimed is also told, for the workers to see.
  CommitBatch(bool sync, ClaimedOutputs& published) : sync_(sync), published_(published) {}

  // A unit's result, its files staged (or its failure); nothing reaches the disk until Flush.
  void Add(const std::string& input_path, UnitResult result);
  size_t Size() const { return units_.size(); }

  // Commits the group and hands each result, its messages complete, to done in input order.
  // claimed maps the output paths written so far in this run (lower case) to their inputs: a
  // later unit with the same output fails.
  using Done = std::function<void(const std::string& input_path, UnitResult& result)>;
  void Flush(std::map<std::string, std::string>& claimed, const Done& done);

 private:
  struct Unit {
    std::string input_path;
    UnitResult result;
  };

  void SyncStaged();
  void Commit(Unit& unit, std::map<std::string, std::string>& claimed);
  void SyncFolders();

  bool sync_;
  ClaimedOutputs& published_;
  std::vector<Unit> units_;
  std::set<std::string> cleaned_folders_;                   // stale temporary files already removed
  std::map<std::string, std::vector<Unit*>> renamed_into_;  // folder -> units, this group
};

// Renames a unit's staged files into place, the project's and the document's: both or
// neither. Throws platform::Error naming the file that could not be written.
void CommitBoth(StagedFile* project, StagedFile& document);

}  // namespace scrivet::cli
