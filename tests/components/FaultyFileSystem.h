#pragma once
// The real file functions with chosen steps made to fail, and a log of what was asked.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace scrivet::testing_support {

// Path of name (with "/" between its folders) inside dir, spelled with the platform's
// delimiter as the components spell the paths they build.
inline std::string InDir(const TempDir& dir, std::string name) {
  for (char& c : name) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return dir.File(name);
}

// Hands out the given bytes, then fails as a broken medium would.
class BrokenReader : public platform::LineReader {
 public:
  explicit BrokenReader(std::string bytes) : bytes_(std::move(bytes)) {}

 protected:
  size_t ReadBytes(char* buffer, size_t size) override {
    if (given_) throw platform::InOutError("Cannot read file. Input/output error.", 5);
    given_ = true;
    const size_t n = std::min(size, bytes_.size());
    bytes_.copy(buffer, n);
    return n;
  }

 private:
  std::string bytes_;
  bool given_ = false;
};

class FaultyFileSystem : public platform::OsFileSystem {
 public:
  std::set<std::string> fail_delete;               // paths whose delete fails
  std::set<std::string> fail_rename_from;          // renames of these paths fail
  std::map<std::string, int> fail_open_write;      // path -> error number of the failed create
  std::map<std::string, int> fail_open_read;       // path -> error number of the failed read
  std::map<std::string, std::string> broken_read;  // path -> bytes read before a failure
  std::vector<std::string> log;

  bool ClearReadOnly(const std::string& path) override {
    log.push_back("clear-read-only " + path);
    return OsFileSystem::ClearReadOnly(path);
  }
  bool DeleteFile(const std::string& path) override {
    log.push_back("delete " + path);
    return fail_delete.count(path) == 0 && OsFileSystem::DeleteFile(path);
  }
  bool RenameFile(const std::string& from, const std::string& to) override {
    log.push_back("rename " + from + " -> " + to);
    return fail_rename_from.count(from) == 0 && OsFileSystem::RenameFile(from, to);
  }
  std::unique_ptr<platform::TextReader> OpenRead(const std::string& path) override {
    log.push_back("read " + path);
    if (const auto it = fail_open_read.find(path); it != fail_open_read.end()) {
      throw platform::InOutError("Cannot read file \"" + path + "\".", it->second);
    }
    if (const auto it = broken_read.find(path); it != broken_read.end()) {
      return std::make_unique<BrokenReader>(it->second);
    }
    return OsFileSystem::OpenRead(path);
  }
  std::unique_ptr<platform::TextWriter> OpenWrite(const std::string& path) override {
    log.push_back("write " + path);
    if (const auto it = fail_open_write.find(path); it != fail_open_write.end()) {
      throw platform::InOutError("Cannot create file \"" + path + "\".", it->second);
    }
    return OsFileSystem::OpenWrite(path);
  }
};

}  // namespace scrivet::testing_support
