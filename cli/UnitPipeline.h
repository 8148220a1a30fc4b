#pragma once
// The units of a run generated on worker threads and handed, staged, to the thread that commits
// them, in input order whichever worker finishes first. -j counts the generation jobs:
// - one job writing to disk: one thread reads the units ahead, one generates them and one
//   stages the documents behind, so reading and writing overlap the generation;
// - more jobs: each worker reads, generates and stages its own units;
// - one job and nothing to overlap (a single unit, one processor to run on, or documents kept
//   in memory without flushes): the unit is generated on the thread that takes it, when it
//   takes it. (With flushes and one processor, one worker still generates while a flush
//   waits for the disk.)
// Workers stay at most one group ahead of the unit taken next (the writing thread of -j1 two),
// so only a few staged documents per worker wait on disk. A project run, which holds every
// result until its end, has its workers generate the units largest first.

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cli/ClaimedOutputs.h"
#include "cli/InputFiles.h"
#include "cli/UnitGenerator.h"

namespace scrivet::cli {

template <class Result>
class InOrderQueue;

class UnitPipeline {
 public:
  // to_stdout: the one unit's document goes to standard output, nothing to overlap.
  // claimed: the outputs claimed so far; a unit whose output an earlier one took is not staged.
  UnitPipeline(const std::vector<InputFile>& inputs, const RunSettings& run, unsigned workers,
               size_t group, bool to_stdout, const ClaimedOutputs& claimed);
  // Waits for the threads; every unit must have been taken.
  ~UnitPipeline();
  UnitPipeline(const UnitPipeline&) = delete;
  UnitPipeline& operator=(const UnitPipeline&) = delete;

  // The result of unit index, its document staged: called for 0, 1, 2 ... in turn.
  UnitResult Take(size_t index);

 private:
  void Read();
  void Generate();
  void StageInOrder();

  const std::vector<InputFile>& inputs_;
  RunSettings run_;
  const ClaimedOutputs& claimed_;
  bool overlap_;
  bool threaded_;
  std::optional<UnitGenerator> own_generator_;  // without threads
  std::unique_ptr<InOrderQueue<UnitSource>> read_;
  std::unique_ptr<InOrderQueue<UnitResult>> made_;    // generated, with overlap not yet staged
  std::unique_ptr<InOrderQueue<UnitResult>> staged_;  // with overlap
  std::vector<size_t> order_;  // the order the workers generate the units in; empty: input order
  std::atomic<size_t> next_{0};
  std::vector<std::thread> threads_;
};

}  // namespace scrivet::cli
