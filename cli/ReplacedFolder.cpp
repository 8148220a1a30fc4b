#include "cli/ReplacedFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <memory>
#include <vector>

#include "cli/DurableCommit.h"
#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/StagedFile.h"
#include "platform/TemporaryFiles.h"

namespace scrivet::cli {
namespace {

namespace fs = std::filesystem;
using platform::FolderEntry;

constexpr const char* kAside = ".old";

std::string Parent(const std::string& path) {
  const std::string parent = platform::paths::SplitPath(path).folder;
  return parent.empty() ? "." : parent;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  fs::remove_all(platform::NativePath(path), ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(platform::NativePath(path), ec));
}

platform::InOutError CannotReplace(const std::string& path, std::error_code ec) {
  return platform::InOutError(
      "Cannot replace the folder \"" + path + "\". " + platform::SystemErrorText(ec), ec.value());
}

// Every file below folder, then the folder itself, reaches the disk: where the file system
// cannot be flushed whole at once.
void SyncTree(const std::string& folder, const std::string& named) {
  platform::FileSystem& files = platform::Files();
  std::vector<FolderEntry> entries;
  if (const std::error_code ec = files.ListFolder(folder, entries))
    throw CannotFlushFolder(named, ec);
  for (const FolderEntry& entry : entries) {
    const std::string path = JoinPath(folder, entry.name);
    const std::string target = JoinPath(named, entry.name);
    if (entry.kind == FolderEntry::Kind::Folder) {
      SyncTree(path, target);
    } else if (const std::error_code ec = files.SyncFile(path)) {
      throw CannotFlushFile(target, ec);
    }
  }
  if (const std::error_code ec = files.SyncFolder(folder)) throw CannotFlushFolder(named, ec);
}

// Whether path is where another file system is mounted: its name cannot change.
bool IsMountPoint(const std::string& path) {
  const fs::path native = platform::NativePath(path);
  const fs::path parent = native.parent_path();
  if (parent.empty() || parent == native) return true;
#ifndef _WIN32
  struct stat mine {};
  struct stat above {};
  if (::stat(native.c_str(), &mine) != 0 || ::stat(parent.c_str(), &above) != 0) return false;
  return mine.st_dev != above.st_dev;
#else
  return false;
#endif
}

// The folder's path without a separator at its end ("out/" names out), so that the staging
// folder lies beside it.
std::string WithoutLastSeparator(std::string path) {
  while (path.size() > 1 && platform::paths::IsDelimiter(path.back()) &&
         path[path.size() - 2] != ':') {
    path.pop_back();
  }
  return path;
}

}  // namespace

ReplacedFolder::ReplacedFolder(std::string target)
    // A link to a folder stays a link: the folder it names is replaced, beside itself.
    : target_(platform::FollowLinks(WithoutLastSeparator(std::move(target)))),
      staging_(platform::temporary_files::PathFor(target_)) {
  // The folders above target that this run makes go again when it fails.
  for (std::string parent = Parent(target_); !Exists(parent); parent = Parent(parent)) {
    made_parents_.push_back(parent);
    if (Parent(parent) == parent) break;
  }
  // Until the new folder is in place, an interrupt removes them with what they hold, which is
  // only what this run made there.
  if (!made_parents_.empty()) platform::temporary_files::AddFolder(made_parents_.back());
  platform::temporary_files::AddFolder(staging_);
  std::error_code ec;
  try {
    platform::temporary_files::CreateInside([&] {
      CreateOutputFolder(Parent(target_));
      ec = platform::Files().CreateFolders(staging_);
    });
    if (ec) throw CannotCreateFolder(target_, ec);
    RecoverReplaced(target_);
  } catch (...) {
    platform::temporary_files::ForgetFolder(staging_);
    RemoveMadeParents();
    throw;
  }
}

ReplacedFolder::~ReplacedFolder() {
  RemoveTree(staging_);
  platform::temporary_files::ForgetFolder(staging_);
  if (!switched_) RemoveMadeParents();
}

void ReplacedFolder::RemoveMadeParents() {
  for (const std::string& parent : made_parents_) {
    std::error_code ec;
    if (!fs::remove(platform::NativePath(parent), ec)) break;  // not empty: someone's now
  }
  if (!made_parents_.empty()) platform::temporary_files::ForgetFolder(made_parents_.back());
}

std::string ReplacedFolder::Prepare(const std::string& relative) {
  const size_t slash = relative.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = relative.substr(0, slash);
    std::lock_guard lock(mutex_);
    if (made_.insert(folder).second) {
      if (const std::error_code ec =
              platform::Files().CreateFolders(JoinPath(staging_, WithNativeSeparators(folder)))) {
        made_.erase(folder);
        throw CannotCreateFolder(JoinPath(target_, WithNativeSeparators(folder)), ec);
      }
    }
  }
  return JoinPath(staging_, WithNativeSeparators(relative));
}

// Files are made in the staging folder under the interrupt's watch: an interrupt that comes
// meanwhile waits, so that it removes the folder with everything made in it.

void ReplacedFolder::Write(const std::string& relative, std::span<const std::string_view> pieces) {
  platform::temporary_files::CreateInside([&] {
    const std::string file = Prepare(relative);
    platform::FileSystem& files = platform::Files();
    try {
      const std::unique_ptr<platform::TextWriter> writer = files.OpenWrite(file);
      writer->WritePieces(pieces);
      writer->Close();
    } catch (platform::Error& e) {
      platform::NameInstead(e, file, JoinPath(target_, WithNativeSeparators(relative)));
      (void)files.DeleteFile(file);
      throw;
    }
  });
}

bool ReplacedFolder::Share(const std::string& from, const std::string& relative) {
  bool shared = false;
  platform::temporary_files::CreateInside(
      [&] { shared = !platform::Files().LinkOrCopyFile(from, Prepare(relative)); });
  return shared;
}

void ReplacedFolder::Switch(const std::set<std::string>& owned, bool sync) {
  platform::FileSystem& files = platform::Files();
  std::vector<FolderEntry> old_entries;
  const std::error_code listed = files.ListFolder(target_, old_entries);
  if (listed && listed != std::errc::no_such_file_or_directory)
    throw CannotReplace(target_, listed);
  const bool fresh = listed == std::errc::no_such_file_or_directory;

  // What the run does not own is carried over; a folder of that kind cannot be.
  std::set<std::string> carried;
  bool in_place = false;
  for (const FolderEntry& entry : old_entries) {
    if (owned.contains(entry.name) || platform::temporary_files::OwnerOf(entry.name) != 0) continue;
    if (Exists(JoinPath(staging_, entry.name))) continue;
    if (entry.kind != FolderEntry::Kind::File ||
        files.LinkOrCopyFile(JoinPath(target_, entry.name), JoinPath(staging_, entry.name))) {
      in_place = true;
      break;
    }
    carried.insert(entry.name);
  }
  // The new folder has the old one's permission bits and group (best effort).
  if (!fresh) (void)files.CopyPermissions(target_, staging_);
  if (sync) {
    if (files.SyncFileSystem(staging_)) SyncTree(staging_, target_);
  }
  // A folder that cannot change its name (a mount point) takes the new entries one by one.
  if (!in_place && !fresh && IsMountPoint(target_)) in_place = true;
  if (in_place) {
    SwitchInPlace(owned);
  } else {
    const std::string aside = platform::temporary_files::PathFor(target_ + kAside);
    {
      const auto deferred = platform::temporary_files::DeferInterrupts();
      std::error_code ec;
      if (fresh) {
        ec = files.RenameFile(staging_, target_);
        if (ec) throw CannotCreateFolder(target_, ec);
        platform::temporary_files::ForgetFolder(staging_);
        if (!made_parents_.empty()) platform::temporary_files::ForgetFolder(made_parents_.back());
        switched_ = true;
      } else {
        ec = files.ExchangeFolders(staging_, target_);
        if (ec == std::errc::function_not_supported) {
          // Two renames; a run killed between them leaves the old folder aside, which the next
          // run puts back.
          ec = files.RenameFile(target_, aside);
          if (!ec) {
            ec = files.RenameFile(staging_, target_);
            if (ec) (void)files.RenameFile(aside, target_);
          }
          if (!ec) {
            platform::temporary_files::ForgetFolder(staging_);
            staging_ = aside;
            platform::temporary_files::AddFolder(staging_);
          }
        }
        if (ec) throw CannotReplace(target_, ec);
        switched_ = true;
      }
    }
    if (!fresh) CleanOld(staging_, carried, owned);
  }
  // The new names: the target's own where its entries were renamed into it, else its parent's.
  const std::string renamed_into = in_place ? target_ : Parent(target_);
  if (sync) {
    if (const std::error_code ec = files.SyncFolder(renamed_into)) {
      throw CannotFlushFolder(renamed_into, ec);
    }
  }
}

void ReplacedFolder::SwitchInPlace(const std::set<std::string>& owned) {
  platform::FileSystem& files = platform::Files();
  std::vector<FolderEntry> entries;
  if (const std::error_code ec = files.ListFolder(staging_, entries)) {
    throw CannotReplace(target_, ec);
  }
  std::set<std::string> written;
  std::vector<std::string> asides;  // old folders renamed aside, removed once all is in place
  const auto remove_asides = [&] {
    for (const std::string& aside : asides) {
      RemoveTree(aside);
      platform::temporary_files::ForgetFolder(aside);
    }
  };
  try {
    const auto deferred = platform::temporary_files::DeferInterrupts();
    // Folders first, then the files that name what they hold.
    for (const bool folders : {true, false}) {
      for (const FolderEntry& entry : entries) {
        if ((entry.kind == FolderEntry::Kind::Folder) != folders) continue;
        const std::string from = JoinPath(staging_, entry.name);
        const std::string to = JoinPath(target_, entry.name);
        std::error_code ec;
        if (folders && Exists(to)) {
          // The old folder goes into the staging folder, which is removed after.
          ec = files.ExchangeFolders(from, to);
          if (ec == std::errc::function_not_supported) {
            const std::string aside = platform::temporary_files::PathFor(to);
            ec = files.RenameFile(to, aside);
            if (!ec) {
              platform::temporary_files::AddFolder(aside);
              asides.push_back(aside);
              ec = files.RenameFile(from, to);
              if (ec) (void)files.RenameFile(aside, to);
            }
          }
          if (ec) throw CannotReplace(to, ec);
        } else if ((ec = files.RenameFile(from, to))) {
          throw platform::InOutError(
              "Cannot replace file \"" + to + "\". " + platform::SystemErrorText(ec), ec.value());
        }
        written.insert(entry.name);
      }
    }
  } catch (...) {
    remove_asides();
    throw;
  }
  remove_asides();
  // What the run wrote before and no longer writes.
  for (const std::string& name : owned) {
    if (!written.contains(name)) RemoveTree(JoinPath(target_, name));
  }
  switched_ = true;
}

void ReplacedFolder::CleanOld(const std::string& old, const std::set<std::string>& carried,
                              const std::set<std::string>& owned) {
  platform::FileSystem& files = platform::Files();
  std::vector<FolderEntry> entries;
  if (files.ListFolder(old, entries)) return;
  for (const FolderEntry& entry : entries) {
    const std::string path = JoinPath(old, entry.name);
    if (owned.contains(entry.name) || carried.contains(entry.name) ||
        platform::temporary_files::OwnerOf(entry.name) != 0) {
      RemoveTree(path);
      continue;
    }
    // Made while the run went on: it belongs beside the new content, where the name is free.
    const std::string moved = JoinPath(target_, entry.name);
    if (!Exists(moved)) (void)files.RenameFile(path, moved);
  }
}

void RecoverReplaced(const std::string& target) {
  const std::string parent = Parent(target);
  const std::string name = platform::paths::SplitPath(target).name + kAside;
  std::vector<FolderEntry> entries;
  if (!Exists(target) && !platform::Files().ListFolder(parent, entries)) {
    for (const FolderEntry& entry : entries) {
      const unsigned long owner = platform::temporary_files::OwnerOf(entry.name);
      if (entry.kind != FolderEntry::Kind::Folder || owner == 0 ||
          platform::temporary_files::ProcessRuns(owner) ||
          !entry.name.starts_with("." + name + ".")) {
        continue;
      }
      if (!platform::Files().RenameFile(JoinPath(parent, entry.name), target)) break;
    }
  }
  platform::temporary_files::RemoveStale(parent);
  // And what killed runs of any kind left inside it.
  if (Exists(target)) platform::temporary_files::RemoveStale(target);
}

}  // namespace scrivet::cli
