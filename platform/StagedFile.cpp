#include "platform/StagedFile.h"

#include <filesystem>

#include "platform/Errors.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/TemporaryFiles.h"

namespace scrivet::platform {
namespace {

// symlink_status does not follow a final link, so a dangling link counts as present; a failed
// query counts as absent.
bool SomethingAt(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), ec));
}

}  // namespace

StagedFile::StagedFile(std::string target)
    : target_(std::move(target)), temp_(temporary_files::PathFor(target_)) {
  try {
    temporary_files::Create(temp_, [&] { writer_ = Files().OpenWrite(temp_); });
  } catch (Error& e) {
    // The temporary file is a detail of the write: the message names the file asked for.
    NameInstead(e, temp_, target_);
    temp_.clear();
    throw;
  }
}

StagedFile::StagedFile(std::string target, std::string_view bytes, bool start_flush)
    : StagedFile(std::move(target), std::span<const std::string_view>(&bytes, 1), start_flush) {}

StagedFile::StagedFile(std::string target, std::span<const std::string_view> pieces,
                       bool start_flush)
    : StagedFile(std::move(target)) {
  try {
    writer_->WritePieces(pieces);
  } catch (Error& e) {
    Fail(e);
  }
  // This has to come before Finish, which resets writer_.
  if (start_flush) writer_->StartFlush();
  Finish(false);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      writer_(std::move(other.writer_)),
      synced_(other.synced_) {
  // A moved-from string has an unspecified value, so it is cleared; otherwise other's destructor
  // could delete the file this object now owns.
  other.temp_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    writer_ = std::move(other.writer_);
    synced_ = other.synced_;
    other.temp_.clear();
  }
  return *this;
}

StagedFile::~StagedFile() {
  Discard();
}

// Must run inside a catch handler, since the bare throw rethrows the exception in flight.
// NameInstead comes first because Discard clears temp_.
void StagedFile::Fail(Error& e) {
  NameInstead(e, temp_, target_);
  Discard();
  throw;
}

void StagedFile::Write(std::string_view bytes) {
  if (!writer_) throw InOutError("Cannot write file \"" + target_ + "\".", 0);
  try {
    writer_->Write(bytes);
  } catch (Error& e) {
    Fail(e);
  }
}

void StagedFile::Finish(bool sync) {
  if (temp_.empty()) return;
  try {
    if (writer_) {
      writer_->Close();
      writer_.reset();
    }
    // Finish(true) followed by Commit(true) flushes the file once, because synced_ remembers the
    // first flush.
    if (sync && !synced_) {
      if (const std::error_code ec = Files().SyncFile(temp_)) {
        throw InOutError("Cannot write file \"" + target_ + "\". " + SystemErrorText(ec),
                         ec.value());
      }
      synced_ = true;
    }
  } catch (Error& e) {
    Fail(e);
  }
}

void StagedFile::Commit(bool sync) {
  if (temp_.empty()) return;
  Finish(sync);
  const PutInPlaceResult put = PutInPlace(temp_, target_, sync);
  if (const std::error_code ec = put.rename) {
    const char* verb = SomethingAt(target_) ? "replace" : "create";
    Discard();
    throw InOutError(
        std::string("Cannot ") + verb + " file \"" + target_ + "\". " + SystemErrorText(ec),
        ec.value());
  }
  temporary_files::Forget(temp_);
  temp_.clear();
  if (const std::error_code ec = put.folder) {
    throw InOutError("Cannot write file \"" + target_ + "\". " + SystemErrorText(ec), ec.value());
  }
}

PutInPlaceResult PutInPlace(const std::string& temp, const std::string& target, bool sync_folder) {
  FileSystem& files = Files();
  PutInPlaceResult result;
  // Best effort: a replaced file whose permissions cannot be carried over is still replaced.
  if (files.FileExists(target)) (void)files.CopyPermissions(target, temp);
  result.rename = files.RenameFile(temp, target);
  if (!result.rename && sync_folder)
    result.folder = files.SyncFolder(paths::SplitPath(target).folder);
  return result;
}

void StagedFile::Discard() {
  if (temp_.empty()) return;
  writer_.reset();
  (void)Files().DeleteFile(temp_);
  // The path stays registered until the deletion has been tried, so an interrupt in between still
  // finds it.
  temporary_files::Forget(temp_);
  temp_.clear();
}

void WriteFileAtomically(const std::string& target, std::string_view bytes, bool sync) {
  StagedFile(target, bytes, sync).Commit(sync);
}

std::string FollowLinks(const std::string& path) {
  namespace fs = std::filesystem;
  std::string current = path;
  // A loop of links ends here; the write then replaces the last link it reached.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::path native = NativePath(current);
    if (!fs::is_symlink(fs::symlink_status(native, ec))) break;
    const fs::path next = fs::read_symlink(native, ec);
    if (ec) break;
    // A link /a/b/x that holds ../c gives /a/b/../c, whatever the current folder is.
    current = next.is_absolute() ? next.string() : (native.parent_path() / next).string();
  }
  return current;
}

}  // namespace scrivet::platform
