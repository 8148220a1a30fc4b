// The input and output of a generation run and nothing else, as the floor that scrivet-gen's
// time is measured against: reads every *.pas and *.pp file below TREE whole, then writes a
// file of the same size as each file in SIZES (the documents of an earlier run) into OUT, each
// through a temporary file in OUT and a rename, as scrivet-gen stages its documents. No flush
// to the disk, as with scrivet-gen --no-sync.
//   bench_io_floor TREE SIZES OUT

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesBelow(const fs::path& folder, bool units_only) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (!units_only || ext == ".pas" || ext == ".pp")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

size_t ReadWhole(const fs::path& path, std::string& buffer) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  buffer.clear();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) buffer.append(chunk, n);
  std::fclose(file);
  return buffer.size();
}

bool WriteStaged(const fs::path& target, const std::string& bytes, size_t size) {
  const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return false;
  return std::rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_io_floor TREE SIZES OUT\n");
    return 2;
  }
  const std::vector<fs::path> sizes = FilesBelow(argv[2], false);
  fs::create_directories(argv[3]);
  size_t read = 0;
  std::string buffer;
  for (const fs::path& unit : FilesBelow(argv[1], true)) read += ReadWhole(unit, buffer);
  size_t largest = 0;
  for (const fs::path& document : sizes)
    largest = std::max<size_t>(largest, fs::file_size(document));
  const std::string bytes(largest, 'x');
  size_t written = 0;
  for (const fs::path& document : sizes) {
    const size_t size = fs::file_size(document);
    if (!WriteStaged(fs::path(argv[3]) / document.filename(), bytes, size)) {
      std::fprintf(stderr, "cannot write into %s\n", argv[3]);
      return 1;
    }
    written += size;
  }
  std::printf("%zu bytes read, %zu files of %zu bytes written\n", read, sizes.size(), written);
  return 0;
}
