// The project stage against the generation it follows: BM_Generate makes the documents of a
// tree of units (with the outline the project stage needs), BM_Link reads them for linking and
// links them as one project, as scrivet-gen --project does after generating. The goal is
// BM_Link at most 30% of BM_Generate. The tree is the Lazarus LCL's top-level units when
// installed (Debian lazarus-src-2.2), or the folder named by SCRIVET_BENCH_PROJECT, else the
// shipped examples. All run on one thread; BM_Scan is BM_Link's reading alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/FileSystem.h"
#include "project/Linker.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Sources() {
  const char* named = std::getenv("SCRIVET_BENCH_PROJECT");
  fs::path folder = named != nullptr ? fs::path(named) : fs::path("/usr/lib/lazarus/2.2.6/lcl");
  if (!fs::is_directory(folder)) folder = fs::path(SCRIVET_SOURCE_DIR) / "examples";
  std::vector<std::string> units;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".pas" || ext == ".pp") units.push_back(entry.path().string());
  }
  std::sort(units.begin(), units.end());
  std::vector<std::string> sources;
  for (const std::string& unit : units) sources.push_back(platform::Files().ReadFile(unit));
  return sources;
}

std::vector<project::UnitDocument> Generate(const std::vector<std::string>& sources) {
  components::TqvINI_File settings(nullptr);
  settings.SetFilename(std::string(SCRIVET_SOURCE_DIR) + "/templates/HelpParse.ini");
  settings.LoadFile();
  generator::THelp_Parser parser(nullptr);
  parser.ini_Parmeters = &settings;
  parser.SetBaseFolder(std::string(SCRIVET_SOURCE_DIR) + "/templates/");
  std::vector<project::UnitDocument> units;
  for (const std::string& source : sources) {
    project::UnitDocument unit;
    parser.Outline = &unit.outline;
    try {
      unit.bytes = parser.GenerateFromSource(source);
    } catch (const std::exception&) {
      continue;  // a unit that fails is left out, as in a run
    }
    unit.unit_name = parser.UnitName;
    unit.file_name = unit.unit_name + "_gen.rtf";
    units.push_back(std::move(unit));
  }
  return units;
}

void BM_Generate(benchmark::State& state) {
  const std::vector<std::string> sources = Sources();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<project::UnitDocument> units = Generate(sources);
    bytes = 0;
    for (const auto& unit : units) bytes += unit.bytes.size();
    benchmark::DoNotOptimize(units);
  }
  state.counters["documents_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

// Reads every document for linking, then links them as one project unless scan_only.
void ReadForLinking(benchmark::State& state, bool scan_only) {
  const std::vector<project::UnitDocument> generated = Generate(Sources());
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<project::UnitDocument> units = generated;
    state.ResumeTiming();
    for (project::UnitDocument& unit : units) project::PrepareForLinking(unit);
    if (!scan_only) {
      benchmark::DoNotOptimize(project::LinkProject("Bench", std::move(units)));
      continue;
    }
    benchmark::DoNotOptimize(units);
    state.PauseTiming();
    units.clear();
    state.ResumeTiming();
  }
}

void BM_Link(benchmark::State& state) {
  ReadForLinking(state, false);
}
BENCHMARK(BM_Link)->Unit(benchmark::kMillisecond);

// The reading part of BM_Link alone: every document read for linking, nothing linked.
void BM_Scan(benchmark::State& state) {
  ReadForLinking(state, true);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// One large document read for linking: the Lazarus LCL's ComCtrls (argument 0, 1.7 MB) or its
// Qt 5 bindings (argument 1, 11 MB) when installed, else the first shipped example.
const project::UnitDocument& LargeDocument(int which) {
  static std::vector<project::UnitDocument> documents(2);
  project::UnitDocument& document = documents[static_cast<size_t>(which)];
  if (document.bytes.empty()) {
    const fs::path lcl("/usr/lib/lazarus/2.2.6/lcl");
    fs::path unit = which == 0 ? lcl / "comctrls.pp" : lcl / "interfaces/qt5/cbindings/qt5.pas";
    if (!fs::is_regular_file(unit)) unit = fs::path(SCRIVET_SOURCE_DIR) / "examples/Gauges.pas";
    std::vector<project::UnitDocument> units =
        Generate({platform::Files().ReadFile(unit.string())});
    if (!units.empty()) document = std::move(units.front());
  }
  return document;
}

void SetDocument(benchmark::State& state, const project::UnitDocument& document) {
  state.SetLabel(document.file_name);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes.size()));
}

// The linker's reading: its own sink.
void BM_ScanForLinking(benchmark::State& state) {
  const project::UnitDocument& document = LargeDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(project::ScanForLinking(document.bytes));
  SetDocument(state, document);
}
BENCHMARK(BM_ScanForLinking)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same topics the way the linker read them before: a full reading, page by page, and
// ReadTopic of each page.
void BM_ScanFullReading(benchmark::State& state) {
  const project::UnitDocument& document = LargeDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<rtf::Topic> topics;
    size_t page = 0;
    rtf::ReadDocument(document.bytes, [&](rtf::Page&& p) {
      if (std::optional<rtf::Topic> topic = rtf::ReadTopic(p, page++)) {
        topics.push_back(std::move(*topic));
      }
    });
    benchmark::DoNotOptimize(topics);
  }
  SetDocument(state, document);
}
BENCHMARK(BM_ScanFullReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
