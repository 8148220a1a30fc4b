#pragma once
// The generated units waiting to take their places on disk, committed a group at a time so that
// making them durable stays cheap: one flush of the file system for every group waiting (file by
// file where the system has no such call), then the renames in input order. With flushes, the
// flushes run on a thread of their own, so that the thread that adds the units (and the workers
// behind it) go on while the disk catches up; the groups that gather meanwhile are flushed
// together next. The names of a group reach the disk with the next flush of the same file system
// that starts after its renames, which takes everything written before it along (a folder on a
// file system that cannot be flushed whole is flushed on its own then); the last groups' folders
// are flushed one by one. A unit is handed over once its document and its name are on the disk.
// A unit with a help project commits both of its files or neither.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/DurableCommit.h"
#include "cli/UnitGenerator.h"

namespace scrivet::cli {

class CommitBatch {
 public:
  // Hands each result, its messages complete, to done in input order.
  using Done = std::function<void(const std::string& input_path, UnitResult& result)>;

  // group: the units committed together at least. claimed: the outputs claimed so far in this
  // run, each unit's claimed as it is added: a later unit with the same output fails.
  CommitBatch(bool sync, size_t group, ClaimedOutputs& claimed, Done done);
  // Stops the flushing thread; units not committed yet stay staged (their temporary files go
  // with them).
  ~CommitBatch();
  CommitBatch(const CommitBatch&) = delete;
  CommitBatch& operator=(const CommitBatch&) = delete;

  // A unit's result, its files staged (or its failure). It reaches the disk with its group;
  // the results whose names are on the disk by now are handed to done. Waits while many units
  // wait for the disk, so that few temporary files are left at any time.
  void Add(const std::string& input_path, UnitResult result);
  // Commits what is left, flushes the last groups' folders and hands the rest to done.
  void Finish();

 private:
  struct Unit {
    std::string input_path;
    UnitResult result;
  };
  struct Group {
    std::vector<Unit> units;
    std::map<std::string, std::vector<Unit*>> renamed_into;  // folder -> units renamed into it
  };

  void HandOver();
  // Renames the groups flushed by now and hands the units whose names are on the disk to done,
  // waiting for the flushing thread until enough() holds (asked with the lock held).
  void Progress(const std::function<bool()>& enough);
  void StopFlusher();
  void Commit(Group& group);
  // Claims the unit's output as it comes, in input order: a unit whose output an earlier one
  // claimed fails.
  void Claim(Unit& unit);
  // Renames the unit's files; whether they took their names.
  bool Commit(Unit& unit);
  // The flushing thread: flushes the groups handed over, all that wait at once, and with them
  // makes the names of the groups renamed before durable.
  void FlushLoop();
  void SyncStaged(Group& group, StagedFlush& flush);
  // Makes the names of renamed groups durable: through flush where it flushed their file
  // system whole, else folder by folder (every folder without flush).
  void Settle(std::deque<Group>& groups, StagedFlush* flush);
  void Report(Group& group);

  const bool sync_;
  const size_t group_;
  ClaimedOutputs& claimed_;
  const Done done_;
  Group building_;                         // the group being filled
  std::set<std::string> cleaned_folders_;  // stale temporary files already removed

  // Shared with the flushing thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Group> to_flush_;  // handed over, waiting for their flush
  std::deque<Group> flushed_;   // their documents on the disk, waiting for their renames
  std::deque<Group> renamed_;   // renamed, their names waiting for the next flush
  std::deque<Group> settled_;   // their names on the disk, waiting to be handed to done
  size_t waiting_ = 0;          // units handed over and not yet renamed
  bool stop_ = false;
  std::exception_ptr failure_;  // what the flushing thread could not handle
  std::thread flusher_;         // started with the first group
};

// Renames a unit's staged files into place, the project's and the document's: both or
// neither. Throws platform::Error naming the file that could not be written.
void CommitBoth(StagedFile* project, StagedFile& document);

}  // namespace scrivet::cli
