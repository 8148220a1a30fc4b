#pragma once
// Files written whole or not at all: the bytes go to a temporary file in the target's folder
// first, and only a complete, closed temporary file is renamed to the target. Everything goes
// through platform::Files(), so tests can make any step fail.

#include <span>
#include <string>
#include <string_view>

namespace scrivet::cli {

class StagedFile {
 public:
  // Writes bytes to a fresh temporary file beside target. Throws platform::Error (naming the
  // file and the problem) after removing what it wrote.
  StagedFile(std::string target, std::string_view bytes);
  // The same for bytes given as pieces, written one after the other.
  StagedFile(std::string target, std::span<const std::string_view> pieces);
  // Removes the temporary file unless it was committed.
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& Target() const { return target_; }
  const std::string& TempPath() const { return temp_; }

  // Renames the temporary file to the target, replacing an older one. Throws platform::Error;
  // the temporary file is then removed and the target is as it was.
  void Commit();
  void Discard();

 private:
  std::string target_;
  std::string temp_;  // empty once committed or discarded
};

// StagedFile(target, bytes).Commit().
void WriteFileAtomically(const std::string& target, std::string_view bytes);

}  // namespace scrivet::cli
