/*
 * Cuts a byte source into lines, lists folders and picks the file functions in force. ReadLine
 * takes its bytes from one buffer that Fill renews through the subclass's ReadBytes, and once
 * ended_ is set no more are asked for. Replacements of the file functions each remember the one
 * before, so nested ones must end in reverse order.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "platform/NativePath.h"

namespace scrivet::platform {
namespace {

std::atomic<FileSystem*> current{nullptr};

OsFileSystem& OsFiles() {
  static OsFileSystem files;
  return files;
}

}  // namespace

bool LineReader::Fill() {
  if (ended_) return false;
  pos_ = 0;
  len_ = ReadBytes(buffer_, sizeof buffer_);
  if (len_ == 0) ended_ = true;
  return len_ > 0;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  if (!started_) {
    started_ = true;
    // The byte order mark may straddle a buffer boundary only for files under 3 bytes.
    if (Fill() && len_ >= 3 && std::memcmp(buffer_, "\xEF\xBB\xBF", 3) == 0) {
      had_bom_ = true;
      pos_ = 3;
    }
  }
  bool any = false;
  for (;;) {
    // The end counts as a line only if this call has already taken text: "a\nb" gives two lines,
    // "a\n" just one.
    if (pos_ >= len_ && !Fill()) return any;
    const char* begin = buffer_ + pos_;
    const char* end = buffer_ + len_;
    const char* stop = begin;
    while (stop < end && *stop != '\r' && *stop != '\n' && *stop != '\x1A') ++stop;
    line.append(begin, stop);
    any = true;
    pos_ = static_cast<size_t>(stop - buffer_);
    // The line goes on in the next buffer; its first part is already in line.
    if (stop == end) continue;
    const char c = *stop;
    if (c == '\x1A') {
      // Ctrl-Z ends the file; text before it on its line is still a line.
      ended_ = true;
      // Drops the rest of the buffer, so the next call returns false: "ab", Ctrl-Z, "cd" gives
      // only "ab".
      len_ = pos_;
      return !line.empty();
    }
    ++pos_;
    if (c == '\r') {
      // When CR is the buffer's last byte, its LF comes with the next fill and would otherwise
      // read as an extra empty line.
      if (pos_ >= len_) Fill();
      if (pos_ < len_ && buffer_[pos_] == '\n') ++pos_;
    }
    return true;
  }
}

size_t StringLineReader::ReadBytes(char* buffer, size_t size) {
  const size_t n = std::min(size, content_.size() - offset_);
  std::memcpy(buffer, content_.data() + offset_, n);
  offset_ += n;
  return n;
}

std::string SystemErrorText(const std::error_code& code) {
  if (!code) return {};
  // System codes get the platform's wording by number; other categories word their own.
  if (code.category() == std::system_category()) return SystemErrorText(code.value());
  std::string text = code.message();
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::error_code OsFileSystem::ListFolder(const std::string& path,
                                         std::vector<FolderEntry>& entries) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Opening and stepping both report through ec; entries found before a failure stay in the list.
  for (fs::directory_iterator it(NativePath(path), ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read becomes Other and the listing goes
    // on.
    std::error_code type_ec;
    FolderEntry::Kind kind = FolderEntry::Kind::Other;
    if (it->is_directory(type_ec)) {
      if (!it->is_symlink(type_ec)) kind = FolderEntry::Kind::Folder;
    } else if (it->is_regular_file(type_ec)) {
      kind = FolderEntry::Kind::File;
    }
    entries.push_back({it->path().filename().string(), kind});
  }
  return ec;
}

FileSystem& Files() {
  FileSystem* files = current.load();
  return files != nullptr ? *files : OsFiles();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(current.load()) {
  current.store(&replacement);
}

ScopedFileSystem::~ScopedFileSystem() {
  current.store(previous_);
}

}  // namespace scrivet::platform
