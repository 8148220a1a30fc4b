/*
 * Gives each object a folder of its own under the system's temporary path and removes it with its
 * contents when the object ends. Names passed to the helpers are resolved against that folder.
 */
#include "TempDir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace scrivet::testing_support {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    root_ = base / ("scrivet-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    // False means the folder already exists, perhaps made by another test process, so a new name
    // is tried; other failures throw.
    if (std::filesystem::create_directory(root_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only entries would stop the removal for users other than root.
  for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ec)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(root_, ec);
}

std::string TempDir::Path() const {
  // Appending an empty name is what adds the separator at the end.
  return (root_ / "").string();
}

// "a/b" names use the system's separator, as the paths the programs build do ("\\" on Windows).
std::string TempDir::File(std::string_view name) const {
  return (root_ / name).make_preferred().string();
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  const auto path = (root_ / name).make_preferred();
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line ends as given; text mode on Windows would write each LF as CR LF.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// A missing file and an empty one give the same result; Exists tells them apart.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

}  // namespace scrivet::testing_support
