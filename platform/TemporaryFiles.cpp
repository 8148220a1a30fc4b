#include "platform/TemporaryFiles.h"

#ifdef _WIN32
#include <process.h>
#include "platform/WindowsApi.h"
#undef DeleteFile
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>

#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"

namespace scrivet::platform::temporary_files {
namespace {

unsigned long OwnProcessId() {
#ifdef _WIN32
  return static_cast<unsigned long>(::GetCurrentProcessId());
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

struct Registry {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::string> paths;
  std::set<std::string> folders;
  size_t creating = 0;  // files being made outside the lock
  bool closed = false;

  // Holds the lock; after DeleteAll nobody gets it back until the process ends.
  std::unique_lock<std::mutex> Lock() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return !closed; });
    return lock;
  }
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // never destroyed: an interrupt may come late
  return *registry;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr std::string_view kEnd = ".scrivet.tmp";

std::mutex& SwitchMutex() {
  static std::mutex* mutex = new std::mutex;  // never destroyed: an interrupt may come late
  return *mutex;
}

}  // namespace

// The process id of a name ".<name>.<pid>.<n>.scrivet.tmp", or 0 when the name is not of this
// naming.
unsigned long OwnerOf(std::string_view name) {
  if (name.size() < kEnd.size() + 4 || name[0] != '.' || !name.ends_with(kEnd)) return 0;
  name.remove_suffix(kEnd.size());
  const size_t counter_dot = name.rfind('.');
  if (counter_dot == std::string_view::npos || !AllDigits(name.substr(counter_dot + 1))) return 0;
  const std::string_view rest = name.substr(0, counter_dot);
  const size_t pid_dot = rest.rfind('.');
  if (pid_dot == std::string_view::npos || pid_dot == 0) return 0;
  const std::string_view pid = rest.substr(pid_dot + 1);
  if (!AllDigits(pid) || pid.size() > 10) return 0;
  return std::stoul(std::string(pid));
}

std::string PathFor(const std::string& target) {
  constexpr size_t kMaxName = 255;
  static std::atomic<unsigned> counter{0};
  const paths::SplitName split = paths::SplitPath(target);
  const std::string suffix = "." + std::to_string(OwnProcessId()) + "." +
                             std::to_string(counter.fetch_add(1)) + std::string(kEnd);
  const std::string name = "." + split.name.substr(0, kMaxName - 1 - suffix.size()) + suffix;
  return split.has_folder ? paths::IncludeTrailingPathDelimiter(split.folder) + name : name;
}

// The file is made outside the lock, so that workers making files at once do not wait for each
// other (making a file waits for the disk's journal at times); DeleteAll waits for the files
// under way, so none appears after it.
void Create(const std::string& path, const std::function<void()>& create) {
  Registry& registry = TheRegistry();
  {
    auto lock = registry.Lock();
    registry.paths.insert(path);
    ++registry.creating;
  }
  const auto done = [&](bool made) {
    std::lock_guard lock(registry.mutex);
    if (!made) registry.paths.erase(path);
    if (--registry.creating == 0) registry.changed.notify_all();
  };
  try {
    create();
  } catch (...) {
    done(false);
    throw;
  }
  done(true);
}

void CreateInside(const std::function<void()>& create) {
  Registry& registry = TheRegistry();
  {
    auto lock = registry.Lock();
    ++registry.creating;
  }
  const auto done = [&] {
    std::lock_guard lock(registry.mutex);
    if (--registry.creating == 0) registry.changed.notify_all();
  };
  try {
    create();
  } catch (...) {
    done();
    throw;
  }
  done();
}

void Add(const std::string& path) {
  Registry& registry = TheRegistry();
  auto lock = registry.Lock();
  registry.paths.insert(path);
}

void Forget(const std::string& path) {
  Registry& registry = TheRegistry();
  auto lock = registry.Lock();
  registry.paths.erase(path);
}

void AddFolder(const std::string& path) {
  Registry& registry = TheRegistry();
  auto lock = registry.Lock();
  registry.folders.insert(path);
}

void ForgetFolder(const std::string& path) {
  Registry& registry = TheRegistry();
  auto lock = registry.Lock();
  registry.folders.erase(path);
}

std::unique_lock<std::mutex> DeferInterrupts() {
  return std::unique_lock(SwitchMutex());
}

void DeleteAll() {
  // Never released: the process ends after this.
  SwitchMutex().lock();
  Registry& registry = TheRegistry();
  auto lock = registry.Lock();
  registry.closed = true;
  registry.changed.wait(lock, [&] { return registry.creating == 0; });
  for (const std::string& path : registry.paths) (void)Files().DeleteFile(path);
  registry.paths.clear();
  for (const std::string& path : registry.folders) {
    // Another thread may be removing entries of the same folder (an old folder being cleared
    // after its switch), which stops one pass at the entry it took first.
    std::error_code ec;
    for (int pass = 0; pass < 100; ++pass) {
      std::filesystem::remove_all(NativePath(path), ec);
      if (!std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), ec))) break;
    }
  }
  registry.folders.clear();
}

bool ProcessRuns(unsigned long id) {
#ifdef _WIN32
  const HANDLE process =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool runs = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return runs;
#else
  if (id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return true;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
#endif
}

void RemoveStale(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const unsigned long own = OwnProcessId();
  for (fs::directory_iterator it(NativePath(folder.empty() ? "." : folder), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const unsigned long owner = OwnerOf(name);
    std::error_code type_ec;
    const bool is_folder = it->is_directory(type_ec) && !it->is_symlink(type_ec);
    if (owner == 0 || owner == own || !(is_folder || it->is_regular_file(type_ec)) ||
        ProcessRuns(owner)) {
      continue;
    }
    // A folder of this naming was being filled to take its name whole.
    if (is_folder) {
      fs::remove_all(it->path(), type_ec);
    } else {
      (void)Files().DeleteFile(it->path().string());
    }
  }
}

}  // namespace scrivet::platform::temporary_files
