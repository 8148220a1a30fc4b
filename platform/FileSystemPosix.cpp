#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/OsFileErrors.h"

// The file functions on POSIX systems. A file is read-only when none of its write permission
// bits is set; clearing the attribute adds the owner's write bit.

namespace scrivet::platform {
namespace {

using detail::ThrowInOutError;
using detail::ThrowOpenError;

// Opens path for reading after making sure it is a regular file: opening a folder succeeds on
// some systems and then reads nothing.
std::FILE* OpenRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) ThrowOpenError(path, SystemErrorText(errno));
  if (S_ISDIR(st.st_mode)) ThrowOpenError(path, "It is a folder, not a file.");
  if (!S_ISREG(st.st_mode)) ThrowOpenError(path, "It is not a regular file.");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) ThrowOpenError(path, SystemErrorText(errno));
  return file;
}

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
  [[noreturn]] void Fail(int code) { ThrowInOutError("write", path_, code); }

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

bool OsFileSystem::ClearReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool OsFileSystem::DeleteFile(const std::string& path) {
  return std::remove(path.c_str()) == 0;
}

bool OsFileSystem::RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool OsFileSystem::CreateFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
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
  std::FILE* file = OpenRegularFile(path);
  std::string content;
  char buffer[65536];
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    content.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  const bool failed = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (failed) ThrowInOutError("read", path, code);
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
