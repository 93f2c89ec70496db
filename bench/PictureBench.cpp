// The output view's block as a picture: laying the text out and writing the PNG file, from
// the text the view holds to the file in place, for the block a height map of 200 x 100 and
// of 1000 x 1000 makes (200 and 1000 full-width characters a line), at zlib levels 1, 3
// and 6. Side by side with Qt's own way: the whole picture drawn into one QImage, a line at
// a time, and saved with QImage::save. Runs on Qt's offscreen platform, in the output
// view's font; the files go to /tmp.
//
// The counters: the file's size in bytes, and the picture's pixels. For peak memory, run one
// size alone under /usr/bin/time -v, e.g.
//   /usr/bin/time -v veldrin_picture_bench --benchmark_filter='TextPicture.*/1000/1000/3'
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdlib>
#include <map>
#include <utility>

#include "BenchInputs.h"
#include "app/Fonts.h"
#include "generator/Make3DText.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/TextPicture.h"
#include "vcl/text/ByteText.h"

namespace {

const QString kPath = QStringLiteral("/tmp/veldrin_picture_bench.png");

// The output view's text after "Make 3D Text" on a map of width x height.
const QString& BlockText(int width, int height) {
  static std::map<std::pair<int, int>, QString> texts;
  QString& text = texts[{width, height}];
  if (text.isEmpty()) {
    vcl::ByteText output;
    generator::Make3DText(bench::RingMap(width, height), bench::JapaneseText(), output);
    text = vcl::Cp932Codec::Instance().Decode(output.GetTextStr());
  }
  return text;
}

void Report(benchmark::State& state, qint64 pixels) {
  state.counters["file_bytes"] = static_cast<double>(QFileInfo(kPath).size());
  state.counters["pixels"] = static_cast<double>(pixels);
}

// Arguments: the map's width and height, zlib's level.
void BM_TextPictureWrite(benchmark::State& state) {
  const QString& text =
      BlockText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto compression = static_cast<int>(state.range(2));
  qint64 pixels = 0;
  for (auto _ : state) {
    const vcl::TextPicture picture(text, 0, fonts::Output());
    if (!picture.Write(kPath, {}, compression)) state.SkipWithError("not written");
    pixels = picture.Width() * picture.Height();
  }
  Report(state, pixels);
}
BENCHMARK(BM_TextPictureWrite)
    ->ArgNames({"map_width", "map_height", "level"})
    ->Args({200, 100, 1})
    ->Args({200, 100, 3})
    ->Args({200, 100, 6})
    ->Args({1000, 1000, 1})
    ->Args({1000, 1000, 3})
    ->Args({1000, 1000, 6})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peer: the picture whole in one QImage of the same size, each line drawn with
// QPainter::drawText (shaped as Qt lays text out), saved by Qt's PNG writer at the quality
// it turns into that zlib level ((100 - quality) * 9 / 91).
void BM_QImageSave(benchmark::State& state) {
  const QString& text =
      BlockText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto compression = static_cast<int>(state.range(2));
  const QFont font = fonts::Output();
  const vcl::TextPicture size(text, 0, font);
  const int pitch = size.LineGeometry().pitch;
  const QStringList lines = text.split(QChar(vcl::Cp932Codec::kLineBreak));
  for (auto _ : state) {
    QImage image(static_cast<int>(size.Width()), static_cast<int>(size.Height()),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(Qt::black);
      for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(QPointF(vcl::TextPicture::kMargin, vcl::TextPicture::kMargin + i * pitch +
                                                                size.LineGeometry().baseline),
                         lines[i]);
      }
    }
    if (!image.save(kPath, "PNG", (9 - compression) * 10 + 5)) state.SkipWithError("not saved");
  }
  Report(state, size.Width() * size.Height());
}
BENCHMARK(BM_QImageSave)
    ->ArgNames({"map_width", "map_height", "level"})
    ->Args({200, 100, 3})
    ->Args({1000, 1000, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  QFile::remove(kPath);
  return 0;
}
