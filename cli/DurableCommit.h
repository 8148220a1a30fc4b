#pragma once
// Many staged files made durable at once, so that flushing stays cheap: one flush of each
// folder's file system (file by file where the system has no such call), then the renames in
// the order given, then one flush per folder.

#include <vector>

#include "cli/StagedFile.h"

namespace scrivet::cli {

// Commits every file in order; with sync the files reach the disk before their renames and
// the folders after. Throws platform::Error naming the file or folder that failed; files not
// yet renamed stay staged (their temporary files go with them).
void CommitDurably(std::vector<StagedFile>& files, bool sync);

}  // namespace scrivet::cli
