#pragma once
// Files written whole or not at all, and durably. The bytes go to a temporary file in the
// target's folder first; only a complete, closed temporary file takes the target's name, in one
// step that replaces an older file (which never goes missing in between). With sync, the file
// reaches the disk before the rename and the folder's new entry after it, so a power loss too
// leaves the old or the new content. A replaced file's permission bits and group are kept.
// Everything goes through platform::Files(), so tests can make any step fail.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace scrivet::platform {

class StagedFile {
 public:
  // Opens a fresh temporary file beside target for Write. Throws InOutError naming target.
  explicit StagedFile(std::string target);
  // Writes bytes to a fresh temporary file beside target and closes it (Finish(false)); with
  // start_flush the disk starts taking them at once, so a later flush waits less. Throws Error
  // (naming target) after removing what it wrote.
  StagedFile(std::string target, std::string_view bytes, bool start_flush = false);
  // The same with the bytes given as pieces written one after the other, so that a large
  // document need not be joined in memory first.
  StagedFile(std::string target, std::span<const std::string_view> pieces,
             bool start_flush = false);
  // Removes the temporary file unless it was committed.
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& Target() const { return target_; }
  const std::string& TempPath() const { return temp_; }

  // The open temporary file. Its errors name target.
  void Write(std::string_view bytes);
  // Closes the temporary file and, with sync, flushes it to the disk. Throws Error naming
  // target; the temporary file is then removed.
  void Finish(bool sync);
  // Finishes when needed, gives the temporary file the permissions of an existing target and
  // renames it to the target; with sync the folder is flushed after. Throws InOutError naming
  // target ("Cannot replace file" / "Cannot create file" with the system's reason); the
  // temporary file is then removed and the target is as it was.
  void Commit(bool sync);
  void Discard();

 private:
  [[noreturn]] void Fail(Error& e);

  std::string target_;
  std::string temp_;  // empty once committed or discarded
  std::unique_ptr<TextWriter> writer_;
  bool synced_ = false;
};

// The last step of every save that is whole or not at all (the staged files here, the file and
// settings components' safe saves, the window's save): the complete temporary file temp takes
// target's name in one rename, an existing target's permission bits and group carried over
// first (best effort); with sync_folder the folder's new entry reaches the disk after. rename
// is the rename's failure (temp is then still there, target as it was); folder the flush's,
// which comes after a rename that succeeded.
struct PutInPlaceResult {
  std::error_code rename;
  std::error_code folder;
};
PutInPlaceResult PutInPlace(const std::string& temp, const std::string& target, bool sync_folder);

// StagedFile(target, bytes).Commit(sync).
void WriteFileAtomically(const std::string& target, std::string_view bytes, bool sync = true);

// The file that a write to path replaces: a symbolic link is followed to the file it names
// (relative links from the link's folder), so the link stays a link.
std::string FollowLinks(const std::string& path);

}  // namespace scrivet::platform
