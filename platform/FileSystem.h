#pragma once
// The file functions of the system behind one replaceable seam. Everything that touches the disk
// (existence, attributes, delete, rename, reading and writing text files, the program's own
// path) goes through Files(), so tests can make any step fail without relying on permissions.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace scrivet::platform {

// An open text file read line by line. The reader of settings files: CR LF, CR and a lone LF
// each end a line, the last line needs no line break, Ctrl-Z (code 26) ends the file, and a
// UTF-8 byte order mark at the very start is skipped (HadByteOrderMark tells).
class TextReader {
 public:
  virtual ~TextReader() = default;
  // The next line without its line break; false at the end of the file. Throws InOutError.
  virtual bool ReadLine(std::string& line) = 0;
  virtual bool HadByteOrderMark() const = 0;
};

// An open text file written as given: no line break is ever added.
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  // Throws InOutError.
  virtual void Write(std::string_view text) = 0;
  // Writes the pieces one after the other (where the system can, in one call). Throws
  // InOutError.
  virtual void WritePieces(std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) Write(piece);
  }
  // Hands what was written so far to the disk without waiting for it, so that a later flush
  // (SyncFile, SyncFileSystem) finds little left to do. Only a hint; the default does nothing.
  virtual void StartFlush() {}
  // Flushes and closes; throws InOutError when the data could not be written. Idempotent.
  virtual void Close() = 0;
};

// One entry of a folder listing.
struct FolderEntry {
  enum class Kind { File, Folder, Other };
  std::string name;
  Kind kind;  // a link counts as the file it names; a link to a folder as Other
};

// What tells a changed file from the same file unchanged: its identity, size and times.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // the file's index on its volume
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // since 1970-01-01 UTC
  std::int64_t changed_ns = 0;   // status change (POSIX ctime; the change time on Windows)
  bool operator==(const FileStamp&) const = default;
};

// Functions that change the disk return the system's reason on failure (an empty code on
// success), so every message can say why.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The stamp of a regular file, or nullopt when there is none to be had; a reader that keeps
  // what it read then reads the file again every time. File systems that know no stamps (test
  // fakes) keep this default.
  virtual std::optional<FileStamp> Stamp(const std::string& path) {
    (void)path;
    return std::nullopt;
  }

  virtual bool FileExists(const std::string& path) = 0;
  virtual bool IsReadOnly(const std::string& path) = 0;
  // Clears the read-only attribute (on POSIX: adds the owner's write bit).
  virtual std::error_code ClearReadOnly(const std::string& path) = 0;
  virtual std::error_code DeleteFile(const std::string& path) = 0;
  // Puts from in the place of to in one step, replacing an existing to: at every moment to
  // names either its old or its new content.
  virtual std::error_code RenameFile(const std::string& from, const std::string& to) = 0;
  // Swaps the names of two existing folders in one step: at every moment each name holds either
  // its old or its new content. function_not_supported where the system or the file system has
  // no such step (the caller then renames one after the other); test fakes keep this default.
  virtual std::error_code ExchangeFolders(const std::string& a, const std::string& b) {
    (void)a, (void)b;
    return std::make_error_code(std::errc::function_not_supported);
  }
  // Creates a folder and its missing parents.
  virtual std::error_code CreateFolders(const std::string& path) = 0;
  // Gives to (which must not exist) the content of from without taking from away: a hard
  // link, or a copy where the file system has none.
  virtual std::error_code LinkOrCopyFile(const std::string& from, const std::string& to) = 0;
  // Gives to the permission bits and, where allowed, the group of from (POSIX; nothing to do
  // on Windows), as a file that replaces from should have them.
  virtual std::error_code CopyPermissions(const std::string& from, const std::string& to) = 0;
  // Makes a written file's content durable (fsync; FlushFileBuffers on Windows).
  virtual std::error_code SyncFile(const std::string& path) = 0;
  // Makes the names in a folder durable after renames into it (fsync of the folder; Windows
  // renames with write-through, so nothing is left to do there).
  virtual std::error_code SyncFolder(const std::string& path) = 0;
  // Makes everything written on the file system that holds path durable in one call (syncfs);
  // an error where the system has no such call, so the caller syncs file by file instead.
  virtual std::error_code SyncFileSystem(const std::string& path) = 0;

  // Creates path, where nothing may be yet, with bytes as its content in one step: the name
  // appears only once the content is complete and closed (an unnamed file given its name, where
  // the system has them). Nothing is flushed to the disk. On any error nothing is at path that
  // was not there before, and the caller writes through a temporary file instead; systems
  // without such a step (and test fakes) keep this default, function_not_supported.
  virtual std::error_code CreateComplete(const std::string& path, std::string_view bytes) {
    (void)path, (void)bytes;
    return std::make_error_code(std::errc::function_not_supported);
  }

  // The entries of a folder, in no particular order; the system's reason when it cannot be
  // listed to its end.
  virtual std::error_code ListFolder(const std::string& path,
                                     std::vector<FolderEntry>& entries) = 0;

  // The whole content of a regular file. Throws FileOpenError when the path is missing, is not
  // a regular file or cannot be opened, InOutError when reading fails.
  virtual std::string ReadFile(const std::string& path) = 0;
  // Throws FileOpenError / InOutError as ReadFile.
  virtual std::unique_ptr<TextReader> OpenRead(const std::string& path) = 0;
  // Creates the file or empties it. Throws InOutError.
  virtual std::unique_ptr<TextWriter> OpenWrite(const std::string& path) = 0;

  // Full path of the running executable.
  virtual std::string ProgramPath() = 0;
};

// The operating system's file functions.
class OsFileSystem : public FileSystem {
 public:
  std::optional<FileStamp> Stamp(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  std::error_code ClearReadOnly(const std::string& path) override;
  std::error_code DeleteFile(const std::string& path) override;
  std::error_code RenameFile(const std::string& from, const std::string& to) override;
#ifdef __linux__
  std::error_code ExchangeFolders(const std::string& a, const std::string& b) override;
#endif
  std::error_code CreateFolders(const std::string& path) override;
  std::error_code LinkOrCopyFile(const std::string& from, const std::string& to) override;
  std::error_code CopyPermissions(const std::string& from, const std::string& to) override;
  std::error_code SyncFile(const std::string& path) override;
  std::error_code SyncFolder(const std::string& path) override;
  std::error_code SyncFileSystem(const std::string& path) override;
  std::error_code CreateComplete(const std::string& path, std::string_view bytes) override;
  std::error_code ListFolder(const std::string& path, std::vector<FolderEntry>& entries) override;
  std::string ReadFile(const std::string& path) override;
  std::unique_ptr<TextReader> OpenRead(const std::string& path) override;
  std::unique_ptr<TextWriter> OpenWrite(const std::string& path) override;
  std::string ProgramPath() override;
};

// The file functions in force (the operating system's unless replaced).
FileSystem& Files();

// Replaces the file functions for its lifetime (tests).
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& replacement);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// Line reader over any byte source; the rules of TextReader. Shared by the real files and by
// in-memory fakes in tests.
class LineReader : public TextReader {
 public:
  bool ReadLine(std::string& line) override;
  bool HadByteOrderMark() const override { return had_bom_; }

 protected:
  // Fills buffer with the next bytes; returns how many (0 at the end). Throws InOutError.
  virtual size_t ReadBytes(char* buffer, size_t size) = 0;

 private:
  bool Fill();
  char buffer_[65536];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool had_bom_ = false;
};

// Reads lines from a string held in memory.
class StringLineReader : public LineReader {
 public:
  explicit StringLineReader(std::string content) : content_(std::move(content)) {}

 protected:
  size_t ReadBytes(char* buffer, size_t size) override;

 private:
  std::string content_;
  size_t offset_ = 0;
};

// Message for an operating-system error number: errno on POSIX, the system's error code
// (GetLastError) on Windows, as InOutError::Code carries it.
std::string SystemErrorText(int code);
// The same for a code returned by the file functions ("" for no error).
std::string SystemErrorText(const std::error_code& code);

}  // namespace scrivet::platform
