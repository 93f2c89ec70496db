// "Show Hidden Picture": reading the depth back from a block of N x N cells, beside
// "Make 3D Text" of the same map (the reading must take well under half of what making it
// does), and the greys drawn from the depth.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchInputs.h"
#include "generator/Make3DText.h"
#include "reveal/HiddenDepth.h"

namespace {

std::string BlockOf(const vcl::TBitmap& map) {
  vcl::ByteText output;
  output.SetTextStr("Memo_Output\r\n");
  generator::Make3DText(map, bench::JapaneseText(), output);
  return std::string(output.GetTextStr());
}

// Items are cells.
void BM_ReadHiddenDepth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string block = BlockOf(bench::RingMap(n, n));
  // A fast wrong answer measures nothing: the block must be read as the program's own.
  const reveal::HiddenDepth check = reveal::ReadHiddenDepth(block);
  if (check.cellBytes != 2 || check.width != n || check.height != n + 1) {
    state.SkipWithError("the block was not read as the program's own");
    return;
  }
  for (auto _ : state) {
    const reveal::HiddenDepth depth = reveal::ReadHiddenDepth(block);
    benchmark::DoNotOptimize(depth.separations.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ReadHiddenDepth)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Make3DText(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const vcl::TBitmap map = bench::RingMap(n, n);
  for (auto _ : state) {
    vcl::ByteText output;
    output.SetTextStr("Memo_Output\r\n");
    generator::Make3DText(map, bench::JapaneseText(), output);
    benchmark::DoNotOptimize(output.GetTextStr().data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_Make3DText)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DepthGreys(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const reveal::HiddenDepth depth = reveal::ReadHiddenDepth(BlockOf(bench::RingMap(n, n)));
  for (auto _ : state) {
    const reveal::CellBytes greys = reveal::DepthGreys(depth);
    benchmark::DoNotOptimize(greys.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_DepthGreys)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
