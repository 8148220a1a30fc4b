#pragma once
// A fresh temporary folder per test, removed afterwards, with helpers to write and read files.

#include <filesystem>
#include <string>
#include <string_view>

namespace scrivet::testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending in its separator.
  std::string Path() const;
  // Path of name inside the folder; "/" in name becomes the system's separator.
  std::string File(std::string_view name) const;
  // Writes bytes exactly as given (creating parent folders); returns the path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path root_;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);

}  // namespace scrivet::testing_support
