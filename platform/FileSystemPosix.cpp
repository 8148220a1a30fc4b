#include <fcntl.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/OsFileErrors.h"

// The file functions on POSIX systems. A file is read-only when none of its write permission
// bits is set; clearing the attribute adds the owner's write bit.

namespace scrivet::platform {
namespace {

using detail::ThrowInOutError;
using detail::ThrowOpenError;

std::error_code LastError() {
  return std::error_code(errno, std::system_category());
}

// fsync through a descriptor of its own: the data of a file reach the disk whichever
// descriptor wrote them.
std::error_code SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return LastError();
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  const std::error_code ec = result == 0 ? std::error_code() : LastError();
  ::close(fd);
  // Some file systems cannot sync a folder; its entries are then as durable as they get.
  if (ec == std::errc::invalid_argument && (flags & O_DIRECTORY) != 0) return {};
  return ec;
}

// Refuses what is no regular file with the words of the look before an open.
void RefuseUnlessRegular(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) ThrowOpenError(path, "It is a folder, not a file.");
  if (!S_ISREG(st.st_mode)) ThrowOpenError(path, "It is not a regular file.");
}

#ifdef __linux__
// Starts the disk's writeback of the files handed to it, one after the other on a thread of its
// own: starting it waits whenever the disk's queue is full, which the threads that write the
// files should not. Each file comes as a descriptor of its own, closed once its writeback is
// under way; while many wait, a file gets no head start (each waiting one holds a descriptor).
// Only a head start: the flushes that make a file durable do not rely on it.
class WritebackStarter {
 public:
  static WritebackStarter& Instance() {
    // Never destroyed: its thread may still be at work when the process ends.
    static WritebackStarter* starter = new WritebackStarter;
    return *starter;
  }

  // Takes the descriptor over; false (and fd left open) while too many wait.
  bool Post(int fd) {
    {
      std::lock_guard lock(mutex_);
      if (fds_.size() >= kMostWaiting) return false;
      if (!started_) {
        started_ = true;
        std::thread([this] { Run(); }).detach();
      }
      fds_.push_back(fd);
    }
    posted_.notify_one();
    return true;
  }

 private:
  void Run() {
    for (;;) {
      int fd;
      {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [&] { return !fds_.empty(); });
        fd = fds_.front();
        fds_.pop_front();
      }
      (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      ::close(fd);
    }
  }

  static constexpr size_t kMostWaiting = 64;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<int> fds_;
  bool started_ = false;
};
#endif

// Opens path for reading after making sure it is a regular file: opening a folder succeeds on
// some systems and then reads nothing.
std::FILE* OpenRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) ThrowOpenError(path, SystemErrorText(errno));
  RefuseUnlessRegular(path, st);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) ThrowOpenError(path, SystemErrorText(errno));
  return file;
}

// The same as a descriptor, with the file's status in st: opened first and looked at after,
// one lookup of the path instead of two. O_NONBLOCK keeps the open of a FIFO from waiting for
// a writer and O_NOCTTY a terminal from becoming the controlling one; neither changes how a
// regular file reads. What cannot be opened is looked at by its path, so that a folder or a
// device says what it is whether it could be opened or not.
int OpenRegularDescriptor(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int code = errno;
    if (::stat(path.c_str(), &st) == 0) RefuseUnlessRegular(path, st);
    ThrowOpenError(path, SystemErrorText(code));
  }
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    ThrowOpenError(path, SystemErrorText(code));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    RefuseUnlessRegular(path, st);
  }
  return fd;
}

// An open descriptor, closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  // Reads up to size bytes into buffer, again after an interrupt; 0 at the end of the file.
  size_t ReadSome(const std::string& path, char* buffer, size_t size) const {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) ThrowInOutError("read", path, errno);
    }
  }

 private:
  int fd_;
};

class FileLineReader : public LineReader {
 public:
  FileLineReader(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  ~FileLineReader() override { std::fclose(file_); }

 protected:
  size_t ReadBytes(char* buffer, size_t size) override {
    const size_t n = std::fread(buffer, 1, size, file_);
    if (n == 0 && std::ferror(file_)) ThrowInOutError("read", path_, errno);
    return n;
  }

 private:
  std::FILE* file_;
  std::string path_;
};

class FileTextWriter : public TextWriter {
 public:
  FileTextWriter(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  ~FileTextWriter() override {
    if (file_ != nullptr) std::fclose(file_);
  }

  void Write(std::string_view text) override {
    if (file_ == nullptr) Fail(EBADF);
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
      Fail(errno);
    }
  }

  // Straight to the descriptor, past the buffer: a document's pieces are large, and one call
  // writes them all.
  void WritePieces(std::span<const std::string_view> pieces) override {
    if (file_ == nullptr) Fail(EBADF);
    if (std::fflush(file_) != 0) Fail(errno);
    std::vector<iovec> vectors;
    for (const std::string_view piece : pieces) {
      if (!piece.empty()) vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    for (size_t next = 0; next < vectors.size();) {
      const int count = static_cast<int>(std::min<size_t>(vectors.size() - next, IOV_MAX));
      const ssize_t n = ::writev(::fileno(file_), &vectors[next], count);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(errno);
      }
      // A short write: skip what was written and go on from there.
      for (size_t left = static_cast<size_t>(n); left > 0 && next < vectors.size();) {
        iovec& v = vectors[next];
        const size_t taken = std::min(left, v.iov_len);
        v.iov_base = static_cast<char*>(v.iov_base) + taken;
        v.iov_len -= taken;
        left -= taken;
        if (v.iov_len == 0) ++next;
      }
    }
  }

  void StartFlush() override {
#ifdef __linux__
    if (file_ == nullptr || std::fflush(file_) != 0) return;
    const int fd = ::fcntl(::fileno(file_), F_DUPFD_CLOEXEC, 0);
    if (fd >= 0 && !WritebackStarter::Instance().Post(fd)) ::close(fd);
#endif
  }

  void Close() override {
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    const int code = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) Fail(flushed ? errno : code);
  }

 private:
  [[noreturn]] void Fail(int code) {
    ThrowInOutError("write", path_, code);
  }

  std::FILE* file_;
  std::string path_;
};

}  // namespace

std::string SystemErrorText(int code) {
  std::string text = std::error_code(code, std::generic_category()).message();
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

bool OsFileSystem::FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool OsFileSystem::IsReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

std::error_code OsFileSystem::ClearReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return LastError();
  if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return LastError();
  return {};
}

std::error_code OsFileSystem::DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code OsFileSystem::RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

#ifdef __linux__
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)  // the kernel's flag; older C libraries do not name it
#endif
std::error_code OsFileSystem::ExchangeFolders(const std::string& a, const std::string& b) {
#if defined(SYS_renameat2)
  if (::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
    return {};
  }
  const int code = errno;
  // An older kernel, or a file system that cannot swap two names.
  if (code == ENOSYS || code == EINVAL) {
    return std::make_error_code(std::errc::function_not_supported);
  }
  return std::error_code(code, std::system_category());
#else
  (void)a, (void)b;
  return std::make_error_code(std::errc::function_not_supported);
#endif
}
#endif

std::error_code OsFileSystem::CreateFolders(const std::string& path) {
  // A folder already there (the usual case: one output folder for every unit of a run) takes
  // one look, not the library's look and then this one.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return ec;
  if (::stat(path.c_str(), &st) != 0) return LastError();
  return S_ISDIR(st.st_mode) ? std::error_code() : std::make_error_code(std::errc::not_a_directory);
}

std::error_code OsFileSystem::LinkOrCopyFile(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return {};
  const int code = errno;
  // File systems without hard links (and links across them) get a copy.
  if (code != EPERM && code != EXDEV && code != ENOTSUP && code != EMLINK) {
    return std::error_code(code, std::system_category());
  }
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec);
  return ec;
}

std::error_code OsFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) return LastError();
  // The group first: changing it may clear the set-group-id bit that chmod then restores. Only
  // the owner's own groups are allowed; a group it cannot give is left as it is.
  if (::chown(to.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) {
    return LastError();
  }
  return ::chmod(to.c_str(), st.st_mode & 07777) == 0 ? std::error_code() : LastError();
}

std::error_code OsFileSystem::SyncFile(const std::string& path) {
  return SyncPath(path, O_RDONLY);
}

std::error_code OsFileSystem::SyncFolder(const std::string& path) {
  return SyncPath(path.empty() ? std::string(".") : path, O_RDONLY | O_DIRECTORY);
}

std::error_code OsFileSystem::SyncFileSystem(const std::string& path) {
#ifdef __linux__
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const int result = ::syncfs(fd);
  const std::error_code ec = result == 0 ? std::error_code() : LastError();
  ::close(fd);
  return ec;
#else
  (void)path;
  return std::make_error_code(std::errc::function_not_supported);
#endif
}

std::error_code OsFileSystem::CreateComplete(const std::string& path, std::string_view bytes) {
#if defined(__linux__) && defined(O_TMPFILE)
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd =
      ::open(folder.empty() ? "." : folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  std::error_code ec;
  for (size_t done = 0; !ec && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      ec = n == 0 ? std::make_error_code(std::errc::io_error) : LastError();
    }
  }
  // The unnamed file takes its name through its descriptor's entry in /proc; linkat never
  // replaces, so a file that appeared at path meanwhile stays as it is.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (!ec && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    ec = LastError();
  }
  if (::close(fd) != 0 && !ec) {
    ec = LastError();
    (void)::unlink(path.c_str());
  }
  return ec;
#else
  return FileSystem::CreateComplete(path, bytes);
#endif
}

std::optional<FileStamp> OsFileSystem::Stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto ns = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
#ifdef __APPLE__
  stamp.modified_ns = ns(st.st_mtimespec);
  stamp.changed_ns = ns(st.st_ctimespec);
#else
  stamp.modified_ns = ns(st.st_mtim);
  stamp.changed_ns = ns(st.st_ctim);
#endif
  return stamp;
}

std::string OsFileSystem::ReadFile(const std::string& path) {
  struct stat st {};
  const Descriptor file(OpenRegularDescriptor(path, st));
  // Read straight into a string of the file's size: growing it chunk by chunk copied a large
  // file several times over. The file may still change meanwhile, so reading goes on to its end.
  std::string content(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0, '\0');
  size_t got = 0;
  while (got < content.size()) {
    const size_t n = file.ReadSome(path, content.data() + got, content.size() - got);
    if (n == 0) break;
    got += n;
  }
  content.resize(got);
  if (got == static_cast<size_t>(st.st_size)) {
    char buffer[65536];
    while (const size_t n = file.ReadSome(path, buffer, sizeof buffer)) content.append(buffer, n);
  }
  return content;
}

std::unique_ptr<TextReader> OsFileSystem::OpenRead(const std::string& path) {
  return std::make_unique<FileLineReader>(OpenRegularFile(path), path);
}

std::unique_ptr<TextWriter> OsFileSystem::OpenWrite(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) ThrowInOutError("create", path, errno);
  return std::make_unique<FileTextWriter>(file, path);
}

std::string OsFileSystem::ProgramPath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace scrivet::platform
