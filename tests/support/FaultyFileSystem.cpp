/*
 * Puts a gate in front of the real file functions. An override logs its request with Note
 * (ListFolder and ReadFile do not), asks Step whether it may run, and only then calls the
 * OsFileSystem function. Step chooses between an exception from the test, a crash, an error number
 * looked up by FailureOf, and going ahead. A file opened for writing is wrapped so that its writes
 * and its close pass through the same Step, while a path in broken_read is served from memory.
 * Note and Step share one mutex, which guards the log, the step count and the crash flag.
 */
#include "FaultyFileSystem.h"

#include <algorithm>

namespace scrivet::testing_support {
namespace {

// The numbers are the operating system's own, so they go with system_category; that also lets a
// caller compare the result with std::errc values.
std::error_code Code(int value) {
  return std::error_code(value, std::system_category());
}

// Hands out the given bytes, then fails as a broken medium would.
class BrokenReader : public platform::LineReader {
 public:
  explicit BrokenReader(std::string bytes) : bytes_(std::move(bytes)) {}

 protected:
  size_t ReadBytes(char* buffer, size_t size) override {
    if (given_) throw platform::InOutError("Cannot read file. Input/output error.", IoError());
    given_ = true;
    // Only the first call gives bytes, so whatever exceeds its buffer is never seen: with 10 bytes
    // and a size of 4, the reader gets 4 and the next call throws.
    const size_t n = std::min(size, bytes_.size());
    bytes_.copy(buffer, n);
    return n;
  }

 private:
  std::string bytes_;
  bool given_ = false;
};

// Passes the writes on, counting each as a step of the file system (so a crash can come in the
// middle of a file), and takes only the first 16 bytes when the disk is full.
class CountedWriter : public platform::TextWriter {
 public:
  CountedWriter(FaultyFileSystem& files, std::unique_ptr<platform::TextWriter> inner,
                std::string path, bool full)
      : files_(files), inner_(std::move(inner)), path_(std::move(path)), full_(full) {}

  void Write(std::string_view text) override {
    // Any failure here, chosen or following a crash, is thrown as IoError, whatever number Step
    // returned.
    if (files_.Step("write-bytes", path_, true)) {
      throw platform::InOutError("Cannot write file \"" + path_ + "\".", IoError());
    }
    if (full_) {
      // The part that fits is written before the throw, so a truncated file is left behind: of a
      // 20-byte text 16 bytes are passed on, while a text of 16 bytes or fewer goes through whole.
      inner_->Write(text.substr(0, 16));
      if (text.size() > 16) {
        throw platform::InOutError(
            "Cannot write file \"" + path_ + "\". " + platform::SystemErrorText(DiskFull()),
            DiskFull());
      }
      return;
    }
    inner_->Write(text);
  }

  void StartFlush() override {
    // Goes through Note and not Step, so an early writeback does not shift the numbers that
    // crash_at counts.
    files_.Note("start-flush " + path_);
    inner_->StartFlush();
  }

  void Close() override {
    // Once crashed, the inner writer is not closed; at the crashing step itself, Crash leaves from
    // here.
    if (files_.Step("close", path_, true)) return;
    inner_->Close();
  }

 private:
  FaultyFileSystem& files_;
  std::unique_ptr<platform::TextWriter> inner_;
  std::string path_;
  bool full_;
};

}  // namespace

std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

#ifdef _WIN32
// The system's own codes (GetLastError): ERROR_ACCESS_DENIED, ERROR_DISK_FULL and
// ERROR_GEN_FAILURE; <windows.h> stays out, its DeleteFile macro would rename the seam's.
int AccessDenied() {
  return 5;
}
int DiskFull() {
  return 112;
}
int IoError() {
  return 31;
}
#else
int AccessDenied() {
  return EACCES;
}
int DiskFull() {
  return ENOSPC;
}
int IoError() {
  return EIO;
}
#endif

// The first match wins: fail, then the older fault sets, then fail_where. An entry of 0 in fail
// therefore lets a step pass that fail_where would have failed. Step calls this with the mutex
// held, so fail_where must not call back into Note or Step, which would lock it again.
int FaultyFileSystem::FailureOf(const std::string& step, const std::string& path) const {
  if (const auto by_step = fail.find(step); by_step != fail.end()) {
    if (const auto it = by_step->second.find(path); it != by_step->second.end()) return it->second;
  }
  if (step == "delete" && fail_delete.count(path) != 0) return AccessDenied();
  if (step == "rename" && fail_rename_from.count(path) != 0) return AccessDenied();
  if (step == "write") {
    if (const auto it = fail_open_write.find(path); it != fail_open_write.end()) return it->second;
  }
  if (step == "read") {
    if (const auto it = fail_open_read.find(path); it != fail_open_read.end()) return it->second;
  }
  return fail_where ? fail_where(step, path) : 0;
}

void FaultyFileSystem::Note(std::string entry) {
  std::lock_guard lock(mutex_);
  log.push_back(std::move(entry));
}

std::error_code FaultyFileSystem::Step(const std::string& step, const std::string& path,
                                       bool changes_disk) {
  // Runs before the lock is taken, and also for steps asked for after a crash.
  if (throw_where) throw_where(step, path);
  std::lock_guard lock(mutex_);
  // Checked before counting, so Crash is thrown once and steps stays at crash_at.
  if (crashed) return Code(IoError());
  // steps advances only while crash_at is nonzero; a test that wants just the count needs a
  // crash_at too high to be reached. Opening a file, two writes and the close are steps 1 to 4, so
  // crash_at = 3 stops in the second write with the first already passed on.
  if (changes_disk && crash_at != 0 && ++steps == crash_at) {
    crashed = true;
    throw Crash{};
  }
  const int failure = FailureOf(step, path);
  return failure != 0 ? Code(failure) : std::error_code();
}

std::error_code FaultyFileSystem::ClearReadOnly(const std::string& path) {
  Note("clear-read-only " + path);
  if (const auto ec = Step("clear-read-only", path, true)) return ec;
  return OsFileSystem::ClearReadOnly(path);
}

std::error_code FaultyFileSystem::DeleteFile(const std::string& path) {
  // Logged before Step, here and in the other logging overrides, so the log also holds requests
  // that failed, crashed or came after the crash.
  Note("delete " + path);
  if (const auto ec = Step("delete", path, true)) return ec;
  return OsFileSystem::DeleteFile(path);
}

std::error_code FaultyFileSystem::RenameFile(const std::string& from, const std::string& to) {
  Note("rename " + from + " -> " + to);
  if (const auto ec = Step("rename", from, true)) return ec;
  return OsFileSystem::RenameFile(from, to);
}

std::error_code FaultyFileSystem::ExchangeFolders(const std::string& a, const std::string& b) {
  Note("exchange " + a + " <-> " + b);
  if (const auto ec = Step("exchange", a, true)) return ec;
  return OsFileSystem::ExchangeFolders(a, b);
}

std::error_code FaultyFileSystem::CreateFolders(const std::string& path) {
  Note("create-folders " + path);
  if (const auto ec = Step("create-folders", path, true)) return ec;
  return OsFileSystem::CreateFolders(path);
}

std::error_code FaultyFileSystem::LinkOrCopyFile(const std::string& from, const std::string& to) {
  Note("link " + from + " -> " + to);
  if (const auto ec = Step("link", from, true)) return ec;
  return OsFileSystem::LinkOrCopyFile(from, to);
}

std::error_code FaultyFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
  Note("permissions " + from + " -> " + to);
  // Faults are looked up by the file that receives the permissions, unlike renames and links,
  // which go by their source.
  if (const auto ec = Step("permissions", to, true)) return ec;
  return OsFileSystem::CopyPermissions(from, to);
}

std::error_code FaultyFileSystem::SyncFile(const std::string& path) {
  Note("sync " + path);
  if (const auto ec = Step("sync", path, true)) return ec;
  return OsFileSystem::SyncFile(path);
}

std::error_code FaultyFileSystem::SyncFolder(const std::string& path) {
  Note("sync-folder " + path);
  if (const auto ec = Step("sync-folder", path, true)) return ec;
  return OsFileSystem::SyncFolder(path);
}

std::error_code FaultyFileSystem::SyncFileSystem(const std::string& path) {
  Note("sync-fs " + path);
  if (const auto ec = Step("sync-fs", path, true)) return ec;
  return OsFileSystem::SyncFileSystem(path);
}

std::error_code FaultyFileSystem::CreateComplete(const std::string& path, std::string_view bytes) {
  Note("create-complete " + path);
  if (const auto ec = Step("create-complete", path, true)) return ec;
  // Returns before the real call, so unlike a CountedWriter on a full disk this leaves no partial
  // file.
  if (full_disk && full_disk(path)) return std::error_code(DiskFull(), std::generic_category());
  return OsFileSystem::CreateComplete(path, bytes);
}

std::error_code FaultyFileSystem::ListFolder(const std::string& path,
                                             std::vector<platform::FolderEntry>& entries) {
  if (const auto ec = Step("list", path, false)) return ec;
  return OsFileSystem::ListFolder(path, entries);
}

std::string FaultyFileSystem::ReadFile(const std::string& path) {
  // Shares the word "read" with OpenRead, so one chosen fault hits both; broken_read has no effect
  // here.
  if (const auto ec = Step("read", path, false)) {
    throw platform::FileOpenError("Cannot open file \"" + path + "\". " +
                                  platform::SystemErrorText(ec));
  }
  return OsFileSystem::ReadFile(path);
}

std::unique_ptr<platform::TextReader> FaultyFileSystem::OpenRead(const std::string& path) {
  Note("read " + path);
  if (const auto ec = Step("read", path, false)) {
    throw platform::FileOpenError("Cannot open file \"" + path + "\". " +
                                  platform::SystemErrorText(ec));
  }
  if (const auto it = broken_read.find(path); it != broken_read.end()) {
    // The real file is not opened, so it need not exist.
    return std::make_unique<BrokenReader>(it->second);
  }
  return OsFileSystem::OpenRead(path);
}

std::unique_ptr<platform::TextWriter> FaultyFileSystem::OpenWrite(const std::string& path) {
  Note("write " + path);
  if (const auto ec = Step("write", path, true)) {
    throw platform::InOutError(
        "Cannot create file \"" + path + "\". " + platform::SystemErrorText(ec), ec.value());
  }
  // full_disk is asked once, at opening, and the answer holds for the writer's whole life. The
  // writer keeps a reference to this object, which must outlive it.
  return std::make_unique<CountedWriter>(*this, OsFileSystem::OpenWrite(path), path,
                                         full_disk && full_disk(path));
}

}  // namespace scrivet::testing_support
