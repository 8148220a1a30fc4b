// Throughput of GenerateHelp in MB of unit source per second: a synthetic unit at two sizes
// (the second twice the first, so linear work shows as the same rate and twice the time) and
// a tree of real units (the Free Pascal sources when installed, or the folder named by
// SCRIVET_BENCH_TREE). The templates are the shipped ones with type links switched on.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

const std::string kTemplates = std::string(SCRIVET_SOURCE_DIR) + "/templates/";

// The settings of the shipped templates, with type links for a few common types.
std::unique_ptr<TqvINI_File> Settings() {
  auto ini = std::make_unique<TqvINI_File>(nullptr);
  ini->SetFilename(kTemplates + "HelpParse.ini");
  ini->LoadFile();
  ini->WriteString("templates", "type", "{\\uldb %1}{\\v %2}");
  for (const char* type : {"Integer", "string", "Boolean", "TObject", "TComponent", "Double"}) {
    ini->WriteString("types", type, std::string(type) + "@types.hlp");
  }
  return ini;
}

// A unit of about `bytes` bytes: classes with every kind of member, multi-line declarations,
// comments and unit routines, all in the interface section. Names vary with a hash so that the
// sorted lists are filled in no particular order.
std::string SyntheticUnit(size_t bytes) {
  std::string unit = "unit Synthetic;\n\ninterface\n\nuses Classes;\n\ntype\n";
  unsigned n = 0;
  auto name = [&](const char* prefix) {
    return prefix + std::to_string((n++ * 2654435761u) % 1000003u);
  };
  while (unit.size() < bytes) {
    const std::string cls = name("TWidget");
    unit += "  { " + cls + " draws a part of the screen;\n    it keeps {no} state }\n";
    unit += "  " + cls + " = class(TComponent) // {base}\n  private\n";
    unit += "    FCount: Integer;\n    procedure SetCount(Value: Integer);\n";
    unit += "  protected\n    procedure Paint; virtual; abstract;\n";
    unit += "    function Measure(Scale: Integer;\n      Exact: Boolean): Double; virtual;\n";
    unit += "  public\n    constructor Create(AOwner: TComponent); override;\n";
    unit += "    destructor Destroy; override;\n";
    unit += "    function Find(const Key: string = '\\{'): TObject; overload;\n";
    unit += "    function Find(Index: Integer): TObject; overload;\n";
    unit += "    property Items[Index: Integer]: TObject read GetItem; default;\n";
    unit += "  published\n    property Count: Integer read FCount write SetCount default 0;\n";
    unit += "    property Caption: string read FCaption write FCaption;\n";
    unit += "    property OnChange: TNotifyEvent read FOnChange write FOnChange;\n";
    unit += "    property OnClick;\n  end;\n\n";
    unit += "function " + name("Make") + "(Kind: Integer;\n  Size: Integer): TObject;\n";
    unit += "procedure " + name("Reset") + "(Target: TObject); // \\temp\n\n";
  }
  unit += "implementation\n\nend.\n";
  return unit;
}

// Comments: [options] Comments, on as shipped: the descriptions from the comments that the
// unit reader attaches to each declaration.
void Generate(benchmark::State& state, const std::vector<std::string>& units, double megabytes,
              bool comments = true) {
  platform::ConsoleUserInterface console;
  platform::ScopedUserInterface scoped(console);
  auto ini = Settings();
  if (!comments) ini->WriteString("options", "Comments", "no");
  THelp_Parser parser(nullptr);
  parser.ini_Parmeters = ini.get();
  parser.SetBaseFolder(kTemplates);
  size_t output = 0;
  size_t unclosed = 0;
  for (auto _ : state) {
    output = 0;
    unclosed = 0;
    for (const std::string& source : units) {
      try {
        // In two pieces, as scrivet-gen writes them.
        std::string header;
        generator::DocumentText body;
        parser.GenerateFromSource(source, header, body);
        output += header.size() + body.size();
      } catch (const platform::Error&) {
        ++unclosed;  // a declaration open at the end of the file
      }
    }
    benchmark::DoNotOptimize(output);
  }
  state.counters["MB/s"] =
      benchmark::Counter(megabytes, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["input_MB"] = megabytes;
  state.counters["output_MB"] = static_cast<double>(output) / 1e6;
  state.counters["units"] = static_cast<double>(units.size());
  state.counters["unclosed"] = static_cast<double>(unclosed);
}

void BM_SyntheticUnit(benchmark::State& state) {
  const std::string text = SyntheticUnit(static_cast<size_t>(state.range(0)) << 20);
  Generate(state, {text}, static_cast<double>(text.size()) / 1e6);
}
BENCHMARK(BM_SyntheticUnit)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// A unit of about `bytes` bytes in the style of a library documented with XML comments: every
// class, member and routine has a comment of a few tags before it.
std::string DocumentedUnit(size_t bytes) {
  std::string unit = "unit Documented;\n\ninterface\n\nuses Classes;\n\ntype\n";
  const std::string doc =
      "    /// <summary>Returns the item at <paramref name=\"Index\"/>, or <c>nil</c> when\n"
      "    ///   the list holds fewer; see <see cref=\"Count\"/>.</summary>\n"
      "    /// <param name=\"Index\">The position, counted from 0.</param>\n"
      "    /// <returns>The item, &lt;nil&gt; when there is none.</returns>\n";
  unsigned n = 0;
  while (unit.size() < bytes) {
    const std::string cls = "TList" + std::to_string(n++);
    unit += "  /// <summary>A list of items; see <see cref=\"" + cls + ".Add\"/>.</summary>\n";
    unit += "  " + cls + " = class(TObject)\n  public\n";
    unit += doc + "    function Get(Index: Integer): TObject;\n";
    unit += doc + "    procedure Add(Item: TObject);\n";
    unit += doc + "    property Count: Integer read FCount;\n  end;\n\n";
    unit += doc + "function Make" + std::to_string(n) + "(Kind: Integer): TObject;\n\n";
  }
  unit += "implementation\n\nend.\n";
  return unit;
}

// Arg: 0 Comments off, 1 on.
void BM_DocumentedUnit(benchmark::State& state) {
  const std::string text = DocumentedUnit(size_t{4} << 20);
  Generate(state, {text}, static_cast<double>(text.size()) / 1e6, state.range(0) != 0);
}
BENCHMARK(BM_DocumentedUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string TreeFolder() {
  if (const char* folder = std::getenv("SCRIVET_BENCH_TREE")) return folder;
  return "/usr/share/fpcsrc";
}

// Arg: 0 Comments off, 1 on (the shipped setting).
void BM_RealUnitTree(benchmark::State& state) {
  namespace fs = std::filesystem;
  static std::vector<std::string> units;
  static double megabytes = 0;
  std::error_code ec;
  if (units.empty() && fs::is_directory(TreeFolder(), ec)) {
    std::vector<fs::path> paths;
    for (auto it = fs::recursive_directory_iterator(TreeFolder(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (it->is_regular_file(ec) && (ext == ".pas" || ext == ".pp")) paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      try {
        units.push_back(platform::Files().ReadFile(path.string()));
      } catch (const platform::Error&) {
        continue;
      }
      megabytes += static_cast<double>(units.back().size()) / 1e6;
    }
  }
  if (units.empty()) {
    state.SkipWithError(("no units under " + TreeFolder()).c_str());
    return;
  }
  Generate(state, units, megabytes, state.range(0) != 0);
}
BENCHMARK(BM_RealUnitTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
