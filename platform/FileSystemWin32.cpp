// The file functions on Windows, through the wide-character Windows API. Paths are converted
// as platform/Win32Text.h says; error numbers are the system's own (GetLastError), so a write
// to a write-protected medium carries 19 and one to a drive that is not ready 21.

#include "platform/FileSystem.h"
#include "platform/OsFileErrors.h"
#include "platform/Win32Text.h"

#include "platform/WindowsApi.h"

// The seam's own names, not the Windows macros for the A/W functions.
#undef DeleteFile
#undef MessageBox

namespace scrivet::platform {
namespace {

using detail::ThrowInOutError;
using detail::ThrowOpenError;
using win32::ToWide;

int LastError() {
  return static_cast<int>(::GetLastError());
}

std::error_code LastErrorCode() {
  return std::error_code(LastError(), std::system_category());
}

std::error_code Result(BOOL ok) {
  return ok ? std::error_code() : LastErrorCode();
}

DWORD Attributes(const std::string& path) {
  return ::GetFileAttributesW(ToWide(path).c_str());
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows refuses to overwrite a read-only file or to replace one by a rename. Wine leaves both
// to the Unix permissions, so a rename replaces the file and root may open it for writing;
// asking first gives the Windows answer under Wine too, for every user.
bool RefusedAsReadOnly(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return false;
  }
  ::SetLastError(ERROR_ACCESS_DENIED);
  return true;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!Valid()) return true;
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Opens path for reading after making sure it is a file on disk: a folder or a device name
// such as "CON" would otherwise open and then read nothing or wait for input.
std::unique_ptr<Handle> OpenRegularFile(const std::string& path) {
  const std::wstring wide = ToWide(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowOpenError(path, SystemErrorText(LastError()));
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ThrowOpenError(path, "It is a folder, not a file.");
  }
  auto file = std::make_unique<Handle>(
      ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file->Valid()) ThrowOpenError(path, SystemErrorText(LastError()));
  if (::GetFileType(file->Get()) != FILE_TYPE_DISK) {
    ThrowOpenError(path, "It is not a regular file.");
  }
  return file;
}

// Reads up to size bytes; 0 at the end of the file.
size_t ReadSome(const Handle& file, const std::string& path, char* buffer, size_t size) {
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(size < 0x40000000 ? size : 0x40000000);
  if (!::ReadFile(file.Get(), buffer, want, &got, nullptr)) {
    ThrowInOutError("read", path, LastError());
  }
  return got;
}

class FileLineReader : public LineReader {
 public:
  FileLineReader(std::unique_ptr<Handle> file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

 protected:
  size_t ReadBytes(char* buffer, size_t size) override {
    return ReadSome(*file_, path_, buffer, size);
  }

 private:
  std::unique_ptr<Handle> file_;
  std::string path_;
};

// Collects small writes (the settings save writes line by line) and hands them to the system
// in large blocks.
class FileTextWriter : public TextWriter {
 public:
  FileTextWriter(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
  ~FileTextWriter() override {
    try {
      Close();
    } catch (const Error&) {
      // Close() is the place to learn of a failed write; a writer dropped without it has
      // already failed.
    }
  }

  void Write(std::string_view text) override {
    if (!file_.Valid()) ThrowInOutError("write", path_, ERROR_INVALID_HANDLE);
    if (pending_.size() + text.size() > kBlock) Flush();
    if (text.size() > kBlock) {
      WriteAll(text);
    } else {
      pending_ += text;
    }
  }

  void Close() override {
    if (!file_.Valid()) return;
    try {
      Flush();
    } catch (const Error&) {
      file_.Close();
      throw;
    }
    if (!file_.Close()) ThrowInOutError("write", path_, LastError());
  }

 private:
  static constexpr size_t kBlock = 65536;

  void Flush() {
    WriteAll(pending_);
    pending_.clear();
  }

  void WriteAll(std::string_view text) {
    while (!text.empty()) {
      const DWORD want = static_cast<DWORD>(text.size() < 0x40000000 ? text.size() : 0x40000000);
      DWORD done = 0;
      if (!::WriteFile(file_.Get(), text.data(), want, &done, nullptr)) {
        ThrowInOutError("write", path_, LastError());
      }
      text.remove_prefix(done);
    }
  }

  Handle file_;
  std::string path_;
  std::string pending_;
};

// Length of the root part that cannot be created: "C:\", "\\server\share\", "\" or nothing.
size_t RootLength(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':') return path.size() >= 3 && path[2] == L'\\' ? 3 : 2;
  if (path.rfind(L"\\\\", 0) == 0) {
    const size_t server_end = path.find(L'\\', 2);
    if (server_end == std::wstring::npos) return path.size();
    const size_t share_end = path.find(L'\\', server_end + 1);
    return share_end == std::wstring::npos ? path.size() : share_end + 1;
  }
  return !path.empty() && path[0] == L'\\' ? 1 : 0;
}

}  // namespace

std::string SystemErrorText(int code) {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n > 0 ? win32::FromWide(std::wstring_view(buffer, n)) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  if (text.empty()) text = "System error " + std::to_string(code);
  if (text.back() != '.') text += '.';
  return text;
}

bool OsFileSystem::FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool OsFileSystem::IsReadOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

std::error_code OsFileSystem::ClearReadOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrorCode();
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return {};
  // Only these can be set; the others (compressed, encrypted...) are not touched by the call.
  constexpr DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
  const DWORD kept = attributes & settable;
  return Result(
      ::SetFileAttributesW(ToWide(path).c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL));
}

std::error_code OsFileSystem::DeleteFile(const std::string& path) {
  return Result(::DeleteFileW(ToWide(path).c_str()));
}

std::error_code OsFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const std::wstring target = ToWide(to);
  if (RefusedAsReadOnly(target)) return LastErrorCode();
  // One step that replaces the target, done when the new name is on the disk.
  return Result(::MoveFileExW(ToWide(from).c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

std::error_code OsFileSystem::CreateFolders(const std::string& path) {
  std::wstring wide = ToWide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  const size_t root = RootLength(wide);
  while (wide.size() > root && wide.back() == L'\\') wide.pop_back();
  if (wide.empty()) return std::make_error_code(std::errc::invalid_argument);
  // Every folder from the root down; the ones that exist already fail harmlessly, and the
  // reason of the last real failure is what the caller reads.
  std::error_code failure;
  for (size_t at = wide.find(L'\\', root); at != std::wstring::npos;
       at = wide.find(L'\\', at + 1)) {
    if (!::CreateDirectoryW(wide.substr(0, at).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      failure = LastErrorCode();
    }
  }
  if (!::CreateDirectoryW(wide.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    failure = LastErrorCode();
  }
  if (IsFolder(wide)) return {};
  return failure ? failure : std::error_code(ERROR_DIRECTORY, std::system_category());
}

std::error_code OsFileSystem::LinkOrCopyFile(const std::string& from, const std::string& to) {
  const std::wstring source = ToWide(from);
  const std::wstring target = ToWide(to);
  if (::CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) return {};
  return Result(::CopyFileW(source.c_str(), target.c_str(), TRUE));
}

std::error_code OsFileSystem::CopyPermissions(const std::string&, const std::string&) {
  return {};
}

std::error_code OsFileSystem::SyncFile(const std::string& path) {
  Handle file(::CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return LastErrorCode();
  return Result(::FlushFileBuffers(file.Get()));
}

std::error_code OsFileSystem::SyncFolder(const std::string&) {
  return {};
}

std::error_code OsFileSystem::SyncFileSystem(const std::string&) {
  return std::make_error_code(std::errc::function_not_supported);
}

// Windows has no unnamed files: the caller writes through a temporary file.
std::error_code OsFileSystem::CreateComplete(const std::string& path, std::string_view bytes) {
  return FileSystem::CreateComplete(path, bytes);
}

std::optional<FileStamp> OsFileSystem::Stamp(const std::string& path) {
  const std::wstring wide = ToWide(path);
  Handle file(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandle(file.Get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
    return std::nullopt;
  }
  // File times count 100 ns from 1601; 11644473600 s lie between 1601 and 1970.
  const auto ns = [](std::int64_t ticks) { return (ticks - 116444736000000000LL) * 100; };
  FileStamp stamp;
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.modified_ns = ns(basic.LastWriteTime.QuadPart);
  stamp.changed_ns = ns(basic.ChangeTime.QuadPart);
  return stamp;
}

std::string OsFileSystem::ReadFile(const std::string& path) {
  const std::unique_ptr<Handle> file = OpenRegularFile(path);
  std::string content;
  char buffer[65536];
  while (const size_t n = ReadSome(*file, path, buffer, sizeof buffer)) content.append(buffer, n);
  return content;
}

std::unique_ptr<TextReader> OsFileSystem::OpenRead(const std::string& path) {
  return std::make_unique<FileLineReader>(OpenRegularFile(path), path);
}

std::unique_ptr<TextWriter> OsFileSystem::OpenWrite(const std::string& path) {
  // Created, or emptied when it exists; a read-only file refuses.
  const std::wstring wide = ToWide(path);
  if (RefusedAsReadOnly(wide)) ThrowInOutError("create", path, ERROR_ACCESS_DENIED);
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowInOutError("create", path, LastError());
  return std::make_unique<FileTextWriter>(file, path);
}

std::string OsFileSystem::ProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return {};
    if (n < size) return win32::FromWide(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace scrivet::platform
