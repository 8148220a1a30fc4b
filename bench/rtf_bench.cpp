// Reading and checking a large generated help source: both must stay linear in the input, a
// 20 MB document well under a second.

#include <benchmark/benchmark.h>

#include <string>

#include "rtf/HelpCheck.h"
#include "rtf/LinkSink.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

// Topics shaped like the generator's: footnotes, a heading, list lines with bitmaps and jumps,
// an example macro link, escapes and code-page bytes.
std::string MakeDocument(size_t size) {
  std::string doc =
      "{\\rtf1\\ansi\\deff0\r\n{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}\r\n";
  for (size_t n = 0; doc.size() < size; ++n) {
    std::string id = "TShape" + std::to_string(n);
    doc += "#{\\footnote " + id + "}${\\footnote " + id + " class}K{\\footnote " + id +
           ";Shapes}+{\\footnote Shapes:" + std::to_string(n) + "}\r\n";
    doc += "\\pard\\keepn\\plain\\f0\\fs28\\b\\cf2 " + id + " class\\par\r\n";
    for (int i = 0; i < 8; ++i) {
      doc += "\\pard\\plain\\f0\\fs20\\li360 {\\{bmc Published.bmp\\}}   {\\uldb Width}{\\v " + id +
             "}\\tab Caf\\'e9 \\{ braces \\} and {\\i italic} text.\\par\r\n";
    }
    doc += "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('" + id +
           "_example',1,'','example')}\\par\r\n\\page\r\n";
  }
  return doc + "}";
}

const std::string& Document20MB() {
  static const std::string doc = MakeDocument(20u << 20);
  return doc;
}

void BM_ReadDocument(benchmark::State& state) {
  const std::string& doc = Document20MB();
  for (auto _ : state) benchmark::DoNotOptimize(rtf::ReadDocument(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

// What the check reads: footnotes, hotspots and their targets only.
void ReadLean(benchmark::State& state, rtf::ReadMode mode) {
  const std::string& doc = Document20MB();
  for (auto _ : state) {
    size_t pages = 0;
    benchmark::DoNotOptimize(rtf::ReadDocument(
        doc, [&](rtf::Page&&) { ++pages; }, mode));
    benchmark::DoNotOptimize(pages);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_ReadDocumentLean(benchmark::State& state) {
  ReadLean(state, rtf::ReadMode::Lean);
}
BENCHMARK(BM_ReadDocumentLean)->Unit(benchmark::kMillisecond);

// The same with every footnote and the positions a rewriting program needs (a full reading).
void BM_ReadDocumentLeanWithPositions(benchmark::State& state) {
  ReadLean(state, rtf::ReadMode::LeanWithPositions);
}
BENCHMARK(BM_ReadDocumentLeanWithPositions)->Unit(benchmark::kMillisecond);

// What the project linker reads: the topics with every part and position, with a sink of its
// own.
void BM_ReadLinkTopics(benchmark::State& state) {
  const std::string& doc = Document20MB();
  for (auto _ : state) benchmark::DoNotOptimize(rtf::ReadLinkTopics(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadLinkTopics)->Unit(benchmark::kMillisecond);

void BM_CheckHelpSource(benchmark::State& state) {
  const std::string& doc = Document20MB();
  for (auto _ : state) benchmark::DoNotOptimize(rtf::CheckHelpSource(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_CheckHelpSource)->Unit(benchmark::kMillisecond);

// Deep nesting and unbalanced braces cost no more than plain text.
void BM_ReadMalformed(benchmark::State& state) {
  static const std::string doc = "{\\rtf1 " + std::string(10u << 20, '{') +
                                 std::string(10u << 20, '}') + std::string(1u << 20, '}');
  for (auto _ : state) benchmark::DoNotOptimize(rtf::ReadDocument(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadMalformed)->Unit(benchmark::kMillisecond);

}  // namespace
