#pragma once
// A folder replaced whole: the new content is written into a hidden staging folder beside it
// (in the same parent, so on the same file system), and Switch then swaps the two names in one
// step, so that a reader finds the old folder or the new one, never a mix. Entries at the old
// folder's top that the run does not own (a user's files) are carried into the new one by hard
// links first. Where the system cannot swap two names, the old folder is renamed aside and the
// new one into its place; a later run that finds the old one aside and nothing in its place
// puts it back (RecoverReplaced). Where the old folder holds a folder that the run does not own,
// which no link can carry, the new entries are renamed into the old folder one by one instead.
// Interrupts wait while the names change; a staging folder not switched is removed, also by an
// interrupt.

#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::cli {

class ReplacedFolder {
 public:
  // Creates the staging folder beside target (and the folders above it that are missing).
  // Throws platform::InOutError naming target.
  explicit ReplacedFolder(std::string target);
  // Removes the staging folder (with the old content after a switch); without a switch also
  // the folders above target that it made.
  ~ReplacedFolder();
  ReplacedFolder(const ReplacedFolder&) = delete;
  ReplacedFolder& operator=(const ReplacedFolder&) = delete;

  const std::string& Target() const { return target_; }
  // Where the file at relative ("/" between folders) goes in the staging folder, its folders
  // created. Several threads may ask at once. Throws platform::InOutError naming the target.
  std::string Prepare(const std::string& relative);
  // Writes the file at relative into the staging folder, the pieces one after the other.
  // Throws platform::Error naming the file in the target folder; nothing of it is left then.
  void Write(const std::string& relative, std::span<const std::string_view> pieces);
  // Shares the file at from into the staging folder at relative (a hard link, or a copy);
  // false when that could not be done, and the file is to be written instead.
  bool Share(const std::string& from, const std::string& relative);

  // Makes the staging folder durable (with sync) and puts it in the place of target. owned:
  // the names at the old folder's top that are the run's (written before or now), not carried
  // over. Throws platform::InOutError naming the file or folder that failed; target is then as
  // it was.
  void Switch(const std::set<std::string>& owned, bool sync);

 private:
  void SwitchInPlace(const std::set<std::string>& owned);
  // Removes the folders above target that this run made, where they are empty.
  void RemoveMadeParents();
  // Removes what the old folder (now at old) held of the run's and carried, and moves anything
  // else that appeared in it meanwhile into the new folder.
  void CleanOld(const std::string& old, const std::set<std::string>& carried,
                const std::set<std::string>& owned);

  std::string target_;
  std::string staging_;
  std::mutex mutex_;
  std::set<std::string> made_;             // folders made in staging
  std::vector<std::string> made_parents_;  // folders made above target, the lowest first
  bool switched_ = false;
};

// Puts back a folder that a run killed between its two renames left aside (only where nothing
// took its place), and removes the staging folders of ended runs in the parent of target and
// the temporary files of ended runs in target.
void RecoverReplaced(const std::string& target);

}  // namespace scrivet::cli
