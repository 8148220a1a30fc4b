// The heap a loaded settings file takes, for two shapes of a 6 MB file: many short keys and a
// few long values. A plain program: it writes both files to a temporary folder, loads each
// into a fresh settings component and prints the heap in use after the load, less the heap
// before, as a multiple of the file's size (glibc's mallinfo2 counts the bytes in use).

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "components/qvINI_File.h"

namespace {

size_t HeapInUse() {
  return mallinfo2().uordblks;
}

void Measure(const char* shape, const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
  const size_t before = HeapInUse();
  {
    scrivet::components::TqvINI_File ini(nullptr);
    ini.SetFilename(file.string());
    ini.LoadFile();
    const size_t used = HeapInUse() - before;
    std::printf("%-20s file %9zu bytes  heap %10zu bytes  %5.2fx\n", shape, text.size(), used,
                static_cast<double>(used) / static_cast<double>(text.size()));
  }
  std::filesystem::remove(file);
}

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  constexpr size_t kSize = 6 * 1024 * 1024;

  std::string short_keys = "[Options]\r\n";
  for (size_t i = 0; short_keys.size() < kSize; ++i) {
    if (i % 1000 == 0) short_keys += "[Section" + std::to_string(i / 1000) + "]\r\n";
    short_keys += "key" + std::to_string(i) + "=v" + std::to_string(i % 97) + "\r\n";
  }
  Measure("many short keys", folder / "scrivet-ini-short.ini", short_keys);

  std::string long_values = "[Options]\r\n";
  for (size_t i = 0; long_values.size() < kSize; ++i) {
    long_values += "key" + std::to_string(i) + "=" + std::string(480, 'a' + i % 26) + "\r\n";
  }
  Measure("few long values", folder / "scrivet-ini-long.ini", long_values);
  return 0;
}
