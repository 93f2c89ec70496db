// Cells per second of "Make 3D Text" appending into the output view, the same run with
// every append done by setting the whole text anew, and as the floor, copying the bytes
// of the finished output with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "BenchInputs.h"
#include "generator/Make3DText.h"
#include "support/Reference3DText.h"

namespace {

using bench::JapaneseText;
using bench::RingMap;

constexpr std::string_view kInitial = "Memo_Output\r\n";

vcl::TBitmap MapFor(const benchmark::State& state) {
  return RingMap(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The whole output view after one run over map into a fresh view.
std::string OutputOf(const vcl::TBitmap& map) {
  vcl::ByteText output;
  output.SetTextStr(kInitial);
  generator::Make3DText(map, JapaneseText(), output);
  return std::string(output.GetTextStr());
}

// Runs the generator over a W x H map into a fresh output view, once an iteration;
// items are cells.
template <class Generate>
void MeasureCells(benchmark::State& state, const vcl::TBitmap& map, Generate generate) {
  for (auto _ : state) {
    vcl::ByteText output;
    output.SetTextStr(kInitial);
    generate(map, output);
    benchmark::DoNotOptimize(output.GetTextStr().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void BM_Make3DText(benchmark::State& state) {
  const vcl::TBitmap map = MapFor(state);
  // A fast wrong answer measures nothing: the output must be the plain algorithm's.
  const auto reference = testing_support::Reference3DText(map, JapaneseText(), kInitial);
  if (reference.end != testing_support::Reference3DTextResult::End::Done ||
      OutputOf(map) != reference.text) {
    state.SkipWithError("the output differs from the reference algorithm's");
    return;
  }
  MeasureCells(state, map, [](const vcl::TBitmap& heightMap, vcl::ByteText& output) {
    generator::Make3DText(heightMap, JapaneseText(), output);
  });
}
BENCHMARK(BM_Make3DText)
    ->Args({256, 256})
    ->Args({1024, 1024})
    ->Args({4096, 2048})
    ->Unit(benchmark::kMillisecond);

// Copying the finished output of the same map from one buffer to another, both written
// once before timing: the least any way of producing those bytes could take.
void BM_MemcpyOutput(benchmark::State& state) {
  const std::string source = OutputOf(MapFor(state));
  const auto destination = std::make_unique<char[]>(source.size());
  for (auto _ : state) {
    std::memcpy(destination.get(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_MemcpyOutput)
    ->Args({256, 256})
    ->Args({1024, 1024})
    ->Args({4096, 2048})
    ->Unit(benchmark::kMillisecond);

// Every append reads the whole text, concatenates and sets it: time grows with the square
// of the output, so only small maps are measured.
void BM_Make3DTextWholeTextAppend(benchmark::State& state) {
  MeasureCells(state, MapFor(state), [](const vcl::TBitmap& map, vcl::ByteText& output) {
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
