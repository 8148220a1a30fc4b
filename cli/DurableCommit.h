#pragma once
// Many staged files made durable at once, so that flushing stays cheap: one flush of each
// folder's file system (file by file where the system has no such call).

#include <map>
#include <string>
#include <system_error>

#include "cli/StagedFile.h"

namespace scrivet::cli {

// Makes staged files durable before their renames: one flush of each folder's file system
// makes every staged file in it durable; where the system has no such call, each file is
// flushed on its own.
class StagedFlush {
 public:
  // Throws platform::Error naming the file's target.
  void Flush(StagedFile& file);
  // Whether one flush of the folder's file system made every file in it durable (done once
  // per folder); false where the system has no such call.
  bool Whole(const std::string& folder);

 private:
  std::map<std::string, bool> whole_;  // folder -> its file system was flushed
};

// The failure to write a folder's new names to the disk.
platform::InOutError CannotFlushFolder(const std::string& folder, std::error_code ec);
// The failure to write a file's bytes to the disk.
platform::InOutError CannotFlushFile(const std::string& file, std::error_code ec);

}  // namespace scrivet::cli
