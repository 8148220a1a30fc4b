// The floor of writing a site's pages: COUNT files of SIZE bytes created in the folder OUT (which
// must not exist yet) on THREADS threads, the way METHOD says, without a flush to the disk (as
// scrivet-gen --no-sync, but for tmpfile-sync), timed from the first file to the last:
//   plain    open, write, close under the final name (what no safe writer may do: a reader can
//            see a half-written file, but it is the least the disk allows)
//   rename   a temporary file beside each and a rename
//   tmpfile  an unnamed file (Linux O_TMPFILE) given its name with linkat once complete
//   tmpfile-sync  the same 256 files at a time, with one flush of the file system (syncfs)
//            before the group's names are given, as a flushed run would do it
//   same     the files of an earlier run read and compared, nothing written (run it after one
//            of the others, with the same OUT)
//   bench_site_floor METHOD COUNT SIZE THREADS OUT

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool Plain(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  return close(fd) == 0 && written;
}

bool Rename(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  return Plain(temp, bytes) && rename(temp.c_str(), path.c_str()) == 0;
}

bool TmpFile(const std::string& folder, const std::string& path, const std::string& bytes) {
#ifdef O_TMPFILE
  const int fd = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool done = WriteAll(fd, bytes);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  done = done && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
  return close(fd) == 0 && done;
#else
  (void)folder, (void)path, (void)bytes;
  return false;
#endif
}

// Unnamed files a group at a time: the group written, one flush of the whole file system, then
// the names given; what a flushed run can do with unnamed files.
bool TmpFileGroup(const std::string& folder, const std::vector<std::string>& paths,
                  const std::string& bytes) {
#ifdef O_TMPFILE
  std::vector<int> fds;
  bool done = true;
  for (size_t i = 0; i < paths.size() && done; ++i) {
    const int fd = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
    done = fd >= 0 && WriteAll(fd, bytes);
    if (fd >= 0) fds.push_back(fd);
  }
  if (done && !fds.empty()) done = syncfs(fds.front()) == 0;
  for (size_t i = 0; i < fds.size(); ++i) {
    const std::string self = "/proc/self/fd/" + std::to_string(fds[i]);
    done =
        done && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, paths[i].c_str(), AT_SYMLINK_FOLLOW) == 0;
    close(fds[i]);
  }
  return done;
#else
  (void)folder, (void)paths, (void)bytes;
  return false;
#endif
}

bool Same(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string read(bytes.size() + 1, '\0');
  const ssize_t n = ::read(fd, read.data(), read.size());
  close(fd);
  return n == static_cast<ssize_t>(bytes.size()) && std::memcmp(read.data(), bytes.data(), n) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(
        stderr,
        "usage: bench_site_floor plain|rename|tmpfile|tmpfile-sync|same COUNT SIZE THREADS OUT\n");
    return 2;
  }
  const std::string method = argv[1];
  const size_t count = std::stoul(argv[2]);
  const std::string bytes(std::stoul(argv[3]), 'x');
  const unsigned threads = std::max(1ul, std::stoul(argv[4]));
  const std::string folder = argv[5];
  if (method != "same" && !std::filesystem::create_directory(folder)) {
    std::fprintf(stderr, "%s must be a new folder\n", folder.c_str());
    return 2;
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto start = std::chrono::steady_clock::now();
  const auto path_of = [&](size_t i) { return folder + "/page" + std::to_string(i) + ".html"; };
  auto group = [&] {
    constexpr size_t kGroup = 256;
    for (size_t first; (first = next.fetch_add(kGroup)) < count;) {
      std::vector<std::string> paths;
      for (size_t i = first; i < std::min(count, first + kGroup); ++i) paths.push_back(path_of(i));
      if (!TmpFileGroup(folder, paths, bytes)) failed = true;
    }
  };
  auto work = [&] {
    if (method == "tmpfile-sync") return group();
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      const std::string path = folder + "/page" + std::to_string(i) + ".html";
      const bool done = method == "plain"    ? Plain(path, bytes)
                        : method == "rename" ? Rename(path, bytes)
                        : method == "same"   ? Same(path, bytes)
                                             : TmpFile(folder, path, bytes);
      if (!done) failed = true;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (failed) {
    std::fprintf(stderr, "%s failed in %s\n", method.c_str(), folder.c_str());
    return 1;
  }
  std::printf("%s: %zu files of %zu bytes, %u threads: %.3f s\n", method.c_str(), count,
              bytes.size(), threads, seconds);
  return 0;
}
