#pragma once
// Files held in memory: what a fuzz check writes, saves and reads again never touches the disk,
// so thousands of inputs a second are checked instead of a few dozen. Folders exist implicitly;
// every file is writable; there is no crash to survive, so syncs succeed at once.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace scrivet::fuzz_support {

class MemoryFileSystem : public platform::FileSystem {
 public:
  // The whole content of a file, or nullptr when there is none.
  const std::string* Find(const std::string& path) const;
  void Put(const std::string& path, std::string_view bytes) { files_[path] = std::string(bytes); }

  bool FileExists(const std::string& path) override { return files_.contains(path); }
  bool IsReadOnly(const std::string&) override { return false; }
  std::error_code ClearReadOnly(const std::string& path) override;
  std::error_code DeleteFile(const std::string& path) override;
  std::error_code RenameFile(const std::string& from, const std::string& to) override;
  std::error_code CreateFolders(const std::string&) override { return {}; }
  std::error_code LinkOrCopyFile(const std::string& from, const std::string& to) override;
  std::error_code CopyPermissions(const std::string& from, const std::string& to) override;
  std::error_code SyncFile(const std::string& path) override;
  std::error_code SyncFolder(const std::string&) override { return {}; }
  std::error_code SyncFileSystem(const std::string&) override { return {}; }
  std::error_code ListFolder(const std::string& path,
                             std::vector<platform::FolderEntry>& entries) override;
  std::string ReadFile(const std::string& path) override;
  std::unique_ptr<platform::TextReader> OpenRead(const std::string& path) override;
  std::unique_ptr<platform::TextWriter> OpenWrite(const std::string& path) override;
  std::string ProgramPath() override { return "/memory/scrivet"; }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace scrivet::fuzz_support
