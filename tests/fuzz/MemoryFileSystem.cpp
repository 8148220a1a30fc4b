/*
 * Keeps files as strings in files_, keyed by their path exactly as spelled, so the file functions
 * run without touching a disk. There are no folder entries: a folder exists only as the leading
 * part of a file's path. Operations on a path not in the map report ENOENT, while reading one
 * throws FileOpenError. Written text lands in the map at once, so a reader opened before the
 * writer's Close already sees it.
 */
#include "MemoryFileSystem.h"

#include <cerrno>

#include "platform/Errors.h"

namespace scrivet::fuzz_support {
namespace {

std::error_code Missing() {
  return {ENOENT, std::generic_category()};
}

// Appends to its file in the file system as it is written.
class MemoryWriter : public platform::TextWriter {
 public:
  explicit MemoryWriter(std::string& content) : content_(content) {}
  void Write(std::string_view text) override { content_.append(text); }
  void Close() override {}

 private:
  // Refers to the string inside files_, so the file's entry must outlast the writer.
  std::string& content_;
};

}  // namespace

const std::string* MemoryFileSystem::Find(const std::string& path) const {
  const auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

std::error_code MemoryFileSystem::ClearReadOnly(const std::string& path) {
  return FileExists(path) ? std::error_code() : Missing();
}

std::error_code MemoryFileSystem::DeleteFile(const std::string& path) {
  return files_.erase(path) == 1 ? std::error_code() : Missing();
}

std::error_code MemoryFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const auto it = files_.find(from);
  if (it == files_.end()) return Missing();
  if (from == to) return {};
  // Taken out before erase destroys the string; a file already at the new path is replaced.
  std::string content = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(content);
  return {};
}

std::error_code MemoryFileSystem::LinkOrCopyFile(const std::string& from, const std::string& to) {
  const std::string* content = Find(from);
  if (content == nullptr) return Missing();
  // Unlike RenameFile, this never replaces a file, so linking a path to itself gives EEXIST too.
  if (FileExists(to)) return {EEXIST, std::generic_category()};
  files_[to] = *content;
  return {};
}

std::error_code MemoryFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
  return FileExists(from) && FileExists(to) ? std::error_code() : Missing();
}

std::error_code MemoryFileSystem::SyncFile(const std::string& path) {
  return FileExists(path) ? std::error_code() : Missing();
}

std::error_code MemoryFileSystem::ListFolder(const std::string& path,
                                             std::vector<platform::FolderEntry>& entries) {
  entries.clear();
  for (const auto& [name, content] : files_) {
    // With path "a/", "a/b" is listed as "b", while "a/b/c" and "a/" itself are left out. The path
    // needs its final "/": given "a", the file "ab" would be listed as "b".
    if (name.size() > path.size() && name.starts_with(path) &&
        name.find('/', path.size()) == std::string::npos) {
      entries.push_back({name.substr(path.size()), platform::FolderEntry::Kind::File});
    }
  }
  return {};
}

std::string MemoryFileSystem::ReadFile(const std::string& path) {
  const std::string* content = Find(path);
  if (content == nullptr)
    throw platform::FileOpenError("Cannot open file \"" + path + "\". It does not exist.");
  return *content;
}

std::unique_ptr<platform::TextReader> MemoryFileSystem::OpenRead(const std::string& path) {
  return std::make_unique<platform::StringLineReader>(ReadFile(path));
}

std::unique_ptr<platform::TextWriter> MemoryFileSystem::OpenWrite(const std::string& path) {
  std::string& content = files_[path];
  // An existing file loses its old text on opening, before the first Write.
  content.clear();
  return std::make_unique<MemoryWriter>(content);
}

}  // namespace scrivet::fuzz_support
