#include "cli/StagedFile.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::cli {
namespace {

// A name no other writer of this process or another one uses at the same time: the dot keeps
// it out of listings, the process id and a counter keep it unique. The target's name is cut
// where the whole name would pass the 255 characters that file systems allow, so a target
// whose own name fits is never refused because of its temporary file.
std::string TempPathFor(const std::string& target) {
  constexpr size_t kMaxName = 255;
  static std::atomic<unsigned> counter{0};
  const platform::paths::SplitName split = platform::paths::SplitPath(target);
  const std::string suffix =
      "." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1)) + ".tmp";
  std::string name = "." + split.name.substr(0, kMaxName - 1 - suffix.size()) + suffix;
  return split.has_folder ? platform::paths::IncludeTrailingPathDelimiter(split.folder) + name
                          : name;
}

// The error number of the file function that failed last, as platform::SystemErrorText reads it.
void ClearSystemError() {
#ifdef _WIN32
  ::SetLastError(0);
#else
  errno = 0;
#endif
}

int LastSystemError() {
#ifdef _WIN32
  return static_cast<int>(::GetLastError());
#else
  return errno;
#endif
}

}  // namespace

StagedFile::StagedFile(std::string target, std::string_view bytes)
    : StagedFile(std::move(target), std::span<const std::string_view>(&bytes, 1)) {}

StagedFile::StagedFile(std::string target, std::span<const std::string_view> pieces)
    : target_(std::move(target)), temp_(TempPathFor(target_)) {
  platform::FileSystem& files = platform::Files();
  try {
    auto writer = files.OpenWrite(temp_);
    for (std::string_view piece : pieces) writer->Write(piece);
    writer->Close();
  } catch (platform::Error& e) {
    // The temporary file is a detail of the write: the message names the file the user asked
    // for.
    std::string message = e.Message();
    for (size_t at = message.find(temp_); at != std::string::npos;
         at = message.find(temp_, at + target_.size())) {
      message.replace(at, temp_.size(), target_);
    }
    e.SetMessage(std::move(message));
    files.DeleteFile(temp_);
    temp_.clear();
    throw;
  } catch (...) {
    files.DeleteFile(temp_);
    temp_.clear();
    throw;
  }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)) {
  other.temp_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    other.temp_.clear();
  }
  return *this;
}

StagedFile::~StagedFile() {
  Discard();
}

void StagedFile::Commit() {
  if (temp_.empty()) return;
  ClearSystemError();
  if (!platform::Files().RenameFile(temp_, target_)) {
    const int code = LastSystemError();
    Discard();
    std::string message = "Cannot replace file \"" + target_ + "\".";
    if (code != 0) message += " " + platform::SystemErrorText(code);
    throw platform::InOutError(message, code);
  }
  temp_.clear();
}

void StagedFile::Discard() {
  if (temp_.empty()) return;
  platform::Files().DeleteFile(temp_);
  temp_.clear();
}

void WriteFileAtomically(const std::string& target, std::string_view bytes) {
  StagedFile(target, bytes).Commit();
}

}  // namespace scrivet::cli
