#pragma once
// The real file functions with chosen steps made to fail, a log of what was asked, and a crash
// at a chosen step: the one fault-injecting file system of the tests.

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::testing_support {

// Path of name (with "/" between its folders) inside dir, spelled with the platform's
// delimiter as the components spell the paths they build.
inline std::string InDir(const TempDir& dir, std::string name) {
  for (char& c : name) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return dir.File(name);
}

// Paths compared with "/" for every separator (Windows writes "\\").
std::string Slashed(std::string text);

// What the process would see at a crash: thrown by the step chosen with crash_at; the steps
// after it do nothing, as nothing runs after a crash.
struct Crash {};

// The operating system's error numbers the tests name, on every platform.
int AccessDenied();
int DiskFull();
int IoError();

class FaultyFileSystem : public platform::OsFileSystem {
 public:
  // Steps that fail, by the log's word ("read", "write", "delete", "rename", "link",
  // "clear-read-only", "create-folders", "exchange", "permissions", "sync", "sync-folder",
  // "sync-fs", "list", "create-complete") and the path they are asked for (a rename's source): path
  // -> error number.
  std::map<std::string, std::map<std::string, int>> fail;
  // A step fails for every path this says so for (error number, 0 for none).
  std::function<int(const std::string& step, const std::string& path)> fail_where;

  // Called for every step before it runs, with the lock released: it may throw anything (a
  // std::bad_alloc, say) to see how the caller takes an exception it did not expect.
  std::function<void(const std::string& step, const std::string& path)> throw_where;

  // The older names of the most used faults.
  std::set<std::string> fail_delete;           // paths whose delete fails
  std::set<std::string> fail_rename_from;      // renames of these paths fail
  std::map<std::string, int> fail_open_write;  // path -> error number of the failed create
  std::map<std::string, int> fail_open_read;   // path -> error number of the failed open

  std::map<std::string, std::string> broken_read;  // path -> bytes read before a failure
  // Files whose path passes this take their first 16 bytes, then fail as a full disk does.
  std::function<bool(const std::string& path)> full_disk;

  // Counts every step that changes the disk (write, close, delete, rename, link,
  // clear-read-only, create-folders, permissions, sync...); the one numbered crash_at
  // (from 1) throws Crash, and every step after it does nothing.
  size_t crash_at = 0;
  size_t steps = 0;
  bool crashed = false;

  // Read it once the run is over. A written file's request for an early writeback is logged as
  // "start-flush <path>" (it is no step of its own).
  std::vector<std::string> log;

  std::error_code ClearReadOnly(const std::string& path) override;
  std::error_code DeleteFile(const std::string& path) override;
  std::error_code RenameFile(const std::string& from, const std::string& to) override;
  std::error_code ExchangeFolders(const std::string& a, const std::string& b) override;
  std::error_code CreateFolders(const std::string& path) override;
  std::error_code LinkOrCopyFile(const std::string& from, const std::string& to) override;
  std::error_code CopyPermissions(const std::string& from, const std::string& to) override;
  std::error_code SyncFile(const std::string& path) override;
  std::error_code SyncFolder(const std::string& path) override;
  std::error_code SyncFileSystem(const std::string& path) override;
  std::error_code CreateComplete(const std::string& path, std::string_view bytes) override;
  std::error_code ListFolder(const std::string& path,
                             std::vector<platform::FolderEntry>& entries) override;
  std::string ReadFile(const std::string& path) override;
  std::unique_ptr<platform::TextReader> OpenRead(const std::string& path) override;
  std::unique_ptr<platform::TextWriter> OpenWrite(const std::string& path) override;

  // The crash and the failure for one step: throws Crash at the chosen step; after a crash
  // an error that keeps the step from running; else the chosen failure or none.
  std::error_code Step(const std::string& step, const std::string& path, bool changes_disk);
  // Adds to the log; workers of a run call in from several threads.
  void Note(std::string entry);

 private:
  int FailureOf(const std::string& step, const std::string& path) const;
  std::mutex mutex_;
};

}  // namespace scrivet::testing_support
