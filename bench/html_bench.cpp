// The HTML site of generated help documents, written into memory: the work of --html besides
// creating the files. Its unit is one full reading of the same documents (BM_ReadDocuments),
// since the site reads each document twice and renders every topic once.
//
// Documents: every *.rtf below SCRIVET_BENCH_DOCS (for instance the output of
// "scrivet-gen --project lcl -o DIR" over the LCL), else the shipped examples' documents.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "html/SiteWriter.h"
#include "platform/FileSystem.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& Documents() {
  static const std::vector<std::string> documents = [] {
    const char* setting = std::getenv("SCRIVET_BENCH_DOCS");
    const fs::path folder =
        setting && *setting ? fs::path(setting) : fs::path(SCRIVET_SOURCE_DIR) / "examples";
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() == ".rtf") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> bytes;
    for (const fs::path& path : paths) bytes.push_back(platform::Files().ReadFile(path.string()));
    return bytes;
  }();
  return documents;
}

int64_t TotalBytes() {
  int64_t total = 0;
  for (const std::string& document : Documents()) total += static_cast<int64_t>(document.size());
  return total;
}

class CountingOutput : public html::SiteOutput {
 public:
  void Write(const std::string&, std::string_view bytes) override {
    files.fetch_add(1);
    size.fetch_add(bytes.size());
  }
  std::atomic<size_t> files{0};
  std::atomic<size_t> size{0};
};

void BM_ReadDocuments(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& document : Documents()) {
      rtf::ReadDocument(document, [](rtf::Page&& page) { benchmark::DoNotOptimize(page); });
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_ReadDocuments)->Unit(benchmark::kMillisecond);

// Argument: threads.
void BM_SiteInMemory(benchmark::State& state) {
  html::SiteInput input;
  input.name = "bench";
  for (const std::string& document : Documents()) input.documents.push_back({"", document});
  size_t files = 0;
  size_t size = 0;
  for (auto _ : state) {
    CountingOutput output;
    html::WriteSite(input, output, static_cast<unsigned>(state.range(0)));
    files = output.files;
    size = output.size;
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  state.counters["files"] = static_cast<double>(files);
  state.counters["output_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_SiteInMemory)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
