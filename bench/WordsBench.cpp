// "Height from Words…": the map drawn from words at the preview's sizes, and the dialog's
// whole update after a change of its words (the map drawn, handed to the preview and the
// preview painted). Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QString>

#include "app/heights/MapPreview.h"
#include "app/heights/WordsDialog.h"
#include "app/heights/WordsHeightMap.h"

namespace {

// The default word and font at args width x height.
void BM_DrawWordsHeightMap(benchmark::State& state) {
  WordsMapSettings settings = DefaultWordsMapSettings();
  settings.width = static_cast<int>(state.range(0));
  settings.height = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(DrawWordsHeightMap(settings));
}
BENCHMARK(BM_DrawWordsHeightMap)
    ->Args({120, 40})
    ->Args({200, 100})
    ->Args({1000, 500})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Two lines of Japanese and Latin, the longer text a user may type.
void BM_DrawWordsHeightMapTwoLines(benchmark::State& state) {
  WordsMapSettings settings = DefaultWordsMapSettings();
  settings.text = QStringLiteral("立体文字\nHello, 3D world");
  settings.width = static_cast<int>(state.range(0));
  settings.height = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(DrawWordsHeightMap(settings));
}
BENCHMARK(BM_DrawWordsHeightMapTwoLines)
    ->Args({200, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The words box changed in a shown dialog of args width x height cells, until the preview
// has painted the new map.
void BM_WordsDialogPreviewUpdate(benchmark::State& state) {
  WordsDialog dialog(nullptr);
  for (auto* box : dialog.findChildren<QSpinBox*>()) {
    const bool width = box->accessibleName() == QStringLiteral("Width in cells");
    box->setValue(static_cast<int>(state.range(width ? 0 : 1)));
  }
  dialog.show();
  QApplication::processEvents();
  auto* words = dialog.findChild<QPlainTextEdit*>();
  auto* preview = dialog.findChild<MapPreview*>();
  const QString texts[] = {QStringLiteral("3D"), QStringLiteral("3E")};
  int turn = 0;
  for (auto _ : state) {
    words->setPlainText(texts[turn++ % 2]);
    preview->repaint();
  }
  state.counters["cells"] = dialog.Map().Width() * dialog.Map().Height();
}
BENCHMARK(BM_WordsDialogPreviewUpdate)
    ->Args({120, 40})
    ->Args({200, 100})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
