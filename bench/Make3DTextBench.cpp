// Cells per second of "Make 3D Text" appending into the output view, and the same run
// with every append done by setting the whole text anew.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchInputs.h"
#include "generator/Make3DText.h"

namespace {

using bench::JapaneseText;
using bench::RingMap;

// Runs the generator over a W x H map into a fresh output view, once an iteration;
// items are cells.
template <class Generate>
void MeasureCells(benchmark::State& state, Generate generate) {
  const vcl::TBitmap map =
      RingMap(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    vcl::TMemoStrings output;
    output.SetTextStr("Memo_Output\r\n");
    generate(map, output);
    benchmark::DoNotOptimize(output.GetTextStr().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void BM_Make3DText(benchmark::State& state) {
  MeasureCells(state, [](const vcl::TBitmap& map, vcl::TMemoStrings& output) {
    generator::Make3DText(map, JapaneseText(), output);
  });
}
BENCHMARK(BM_Make3DText)
    ->Args({256, 256})
    ->Args({1024, 1024})
    ->Args({4096, 2048})
    ->Unit(benchmark::kMillisecond);

// Every append reads the whole text, concatenates and sets it: time grows with the square
// of the output, so only small maps are measured.
void BM_Make3DTextWholeTextAppend(benchmark::State& state) {
  MeasureCells(state, [](const vcl::TBitmap& map, vcl::TMemoStrings& output) {
    generator::Make3DTextWith(map, JapaneseText(), [&output](std::string_view bytes) {
      std::string text(output.GetTextStr());
      text += bytes;
      output.SetTextStr(text);
    });
  });
}
BENCHMARK(BM_Make3DTextWholeTextAppend)
    ->Args({64, 64})
    ->Args({128, 128})
    ->Args({256, 256})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
