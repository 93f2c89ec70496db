// "Save As…" of the output view after "Make 3D Text" on a 4096 x 4096 map (32 MiB of
// text): each file type, written whole through a temporary file and renamed into place,
// beside a bare QFile write of the same bytes. Runs on Qt's offscreen platform; the file
// goes to the system's temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "BenchInputs.h"
#include "app/ViewFiles.h"
#include "generator/Make3DText.h"
#include "vcl/qt/text/TMemo.h"

namespace {

constexpr int kMapSide = 4096;

vcl::TMemo& Output() {
  static vcl::TMemo* memo = [] {
    auto* view = new vcl::TMemo;
    view->Lines().SetTextStr("Memo_Output\r\n");
    generator::Make3DText(bench::RingMap(kMapSide, kMapSide), bench::JapaneseText(), view->Lines());
    return view;
  }();
  return *memo;
}

QString Target() { return QDir::temp().filePath(QStringLiteral("veldrin-save-bench.txt")); }

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Output().Lines().Size()));
}

void BM_SaveShiftJis(benchmark::State& state) {
  Output();
  for (auto _ : state) ViewFiles::WriteText(Output(), ViewFiles::TextType::ShiftJis, Target());
  SetBytes(state);
}
BENCHMARK(BM_SaveShiftJis)->Unit(benchmark::kMillisecond);

void BM_SaveUtf8(benchmark::State& state) {
  Output();
  for (auto _ : state) ViewFiles::WriteText(Output(), ViewFiles::TextType::Utf8, Target());
  SetBytes(state);
}
BENCHMARK(BM_SaveUtf8)->Unit(benchmark::kMillisecond);

// The peer: the same bytes written straight into the file.
void BM_BareWrite(benchmark::State& state) {
  const std::string_view bytes = Output().Lines().GetTextStr();
  for (auto _ : state) {
    QFile file(Target());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  SetBytes(state);
}
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  QFile::remove(Target());
  return 0;
}
