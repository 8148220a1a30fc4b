#include "app/DocumentFile.h"

#include <atomic>
#include <cerrno>
#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/OsFileErrors.h"
#include "platform/Paths.h"

namespace scrivet::app {
namespace {

namespace fs = std::filesystem;

// The file a write to path replaces: symbolic links followed, relative ones from their folder.
std::string FollowLinks(const std::string& path) {
  fs::path at = platform::NativePath(path);
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(at, ec); ++hops) {
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) break;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at.string();
}

// A name of its own beside the target: the dot keeps it out of listings, the process id and
// a counter keep it unique.
std::string TempPathFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  const std::string process = "0";
#else
  const std::string process = std::to_string(::getpid());
#endif
  const platform::paths::SplitName split = platform::paths::SplitPath(target);
  const std::string name = "." + split.name.substr(0, 200) + "." + process + "." +
                           std::to_string(counter.fetch_add(1)) + ".tmp";
  return split.has_folder ? platform::paths::IncludeTrailingPathDelimiter(split.folder) + name
                          : name;
}

bool MayNotWrite(const std::string& target) {
  platform::FileSystem& files = platform::Files();
  if (!files.FileExists(target)) return false;
  if (files.IsReadOnly(target)) return true;
#ifndef _WIN32
  return ::access(target.c_str(), W_OK) != 0;
#else
  return false;
#endif
}

// Whether a file function failed, for the forms that say so by a false result and by an error
// code.
[[maybe_unused]] bool Failed(bool succeeded) {
  return !succeeded;
}
[[maybe_unused]] bool Failed(const std::error_code& error) {
  return static_cast<bool>(error);
}

void Replace(std::string& message, const std::string& from, const std::string& to) {
  for (size_t at = message.find(from); at != std::string::npos;
       at = message.find(from, at + to.size())) {
    message.replace(at, from.size(), to);
  }
}

}  // namespace

void SaveDocumentFile(const std::string& path, std::string_view bytes) {
  const std::string target = FollowLinks(path);
  if (MayNotWrite(target)) platform::detail::ThrowInOutError("create", path, EACCES);
  platform::FileSystem& files = platform::Files();
  const std::string temp = TempPathFor(target);
  try {
    auto writer = files.OpenWrite(temp);
    writer->Write(bytes);
    writer->Close();
  } catch (platform::Error& e) {
    // The temporary file is a detail of the save: the message names the document.
    std::string message = e.Message();
    Replace(message, temp, path);
    e.SetMessage(std::move(message));
    files.DeleteFile(temp);
    throw;
  }
  std::error_code ec;
  const fs::file_status old = fs::status(platform::NativePath(target), ec);
  if (!ec && fs::exists(old)) {
    fs::permissions(platform::NativePath(temp), old.permissions(), ec);
  }
  if (Failed(files.RenameFile(temp, target))) {
    files.DeleteFile(temp);
    throw platform::Error("Unable to complete the file save.\n\n" + path);
  }
}

}  // namespace scrivet::app
