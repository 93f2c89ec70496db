// A picture of another format than BMP made the height map: ReadPicture with the grey
// filter, against QImageReader::read of the same file into a QImage (what any Qt program
// pays to have the picture at all). Four 8192 x 8192 files: a grey picture of a disc
// shading off into a gradient, and a colour picture like a photo (smooth shading with fine
// grain), each as PNG and as JPEG.
//
// The files are written the first time they are needed into /tmp/veldrin_picture_load_bench/
// and kept there, so that a later run filtered to one benchmark reads only: for the peak
// memory of one side, run it alone once the files are there, e.g.
//   /usr/bin/time -v veldrin_picture_load_bench --benchmark_filter='BM_ReadPicture/photo_png'
// With VELDRIN_BENCH_CHECK set in the environment, each ReadPicture benchmark first checks,
// untimed, that its bitmap is the grey of Qt's own decoding of the file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "inputs/HeightMap.h"
#include "vcl/image/TBitmap.h"
#include "vcl/qt/image/PictureReader.h"

namespace {

constexpr int kSide = 8192;

enum class Picture { GreyPng, PhotoPng, GreyJpeg, PhotoJpeg };

// A disc in the middle, bright at its centre and darker to its rim, on a gradient from
// left to right: the kind of height map a user draws.
QImage GreyDisc() {
  QImage image(kSide, kSide, QImage::Format_Grayscale8);
  const double centre = kSide / 2.0;
  const double radius = kSide * 0.35;
  for (int y = 0; y < kSide; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - centre, y - centre);
      const double v = d < radius ? 255.0 - 80.0 * d / radius : 96.0 * x / kSide;
      row[x] = static_cast<uchar>(v);
    }
  }
  return image;
}

// Smooth colour shading with a grain of a few levels, as a photo has: PNG compresses it as
// badly as it does a photo, and JPEG has detail to code.
QImage Photo() {
  QImage image(kSide, kSide, QImage::Format_RGB32);
  std::uint32_t seed = 0x12345678u;
  for (int y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSide; ++x) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      const int grain = static_cast<int>(seed & 15) - 8;
      const auto channel = [&](double phase, double fx, double fy) {
        const double v = 128.0 + 100.0 * std::sin(phase + x * fx + y * fy) + grain;
        return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
      };
      row[x] = qRgb(channel(0.0, 0.0011, 0.0007), channel(1.3, 0.0005, 0.0013),
                    channel(2.6, 0.0009, -0.0004));
    }
  }
  return image;
}

// The file of the picture, written the first time.
QString PathOf(Picture picture) {
  static const char* const names[] = {"grey.png", "photo.png", "grey.jpg", "photo.jpg"};
  const QString folder = QDir::tempPath() + QStringLiteral("/veldrin_picture_load_bench");
  const QString path = folder + u'/' + QLatin1String(names[static_cast<int>(picture)]);
  if (QFileInfo::exists(path)) return path;
  QDir().mkpath(folder);
  const bool grey = picture == Picture::GreyPng || picture == Picture::GreyJpeg;
  const bool png = picture == Picture::GreyPng || picture == Picture::PhotoPng;
  QImageWriter writer(path + QStringLiteral(".writing"), png ? "png" : "jpeg");
  writer.setQuality(png ? -1 : 90);
  if (!writer.write(grey ? GreyDisc() : Photo()) ||
      !QDir().rename(path + QStringLiteral(".writing"), path)) {
    return {};
  }
  return path;
}

void Settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(4)->MeasureProcessCPUTime()->UseRealTime();
}

// Whether bitmap is the grey of Qt's own decoding of the file (these pictures are opaque):
// checked once, outside the timing.
bool IsGreyOf(const vcl::TBitmap& bitmap, const QString& path) {
  const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
  if (image.width() != bitmap.Width() || image.height() != bitmap.Height()) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const auto grey =
          static_cast<std::uint8_t>((qRed(pixels[x]) + qGreen(pixels[x]) + qBlue(pixels[x])) / 3);
      if (row[3 * x] != grey || row[3 * x + 1] != grey || row[3 * x + 2] != grey) return false;
    }
  }
  return true;
}

void BM_ReadPicture(benchmark::State& state, Picture picture) {
  const QString path = PathOf(picture);
  if (path.isEmpty()) {
    state.SkipWithError("the picture could not be written");
    return;
  }
  if (std::getenv("VELDRIN_BENCH_CHECK") != nullptr &&
      !IsGreyOf(vcl::ReadPicture(path, vcl::TBitmap::kMaxPixelBytes, inputs::ConvertRowToGrey),
                path)) {
    state.SkipWithError("the bitmap is not the grey of the picture");
    return;
  }
  for (auto _ : state) {
    const vcl::TBitmap bitmap =
        vcl::ReadPicture(path, vcl::TBitmap::kMaxPixelBytes, inputs::ConvertRowToGrey);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  state.SetBytesProcessed(QFileInfo(path).size() * state.iterations());
}

// The peer: the same file read into a QImage in whatever format Qt decodes it to.
void BM_QImageReaderRead(benchmark::State& state, Picture picture) {
  const QString path = PathOf(picture);
  if (path.isEmpty()) {
    state.SkipWithError("the picture could not be written");
    return;
  }
  for (auto _ : state) {
    QImageReader reader(path);
    QImage image;
    if (!reader.read(&image)) {
      state.SkipWithError("Qt did not read the picture");
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(QFileInfo(path).size() * state.iterations());
}

BENCHMARK_CAPTURE(BM_ReadPicture, grey_png, Picture::GreyPng)->Apply(Settings);
BENCHMARK_CAPTURE(BM_QImageReaderRead, grey_png, Picture::GreyPng)->Apply(Settings);
BENCHMARK_CAPTURE(BM_ReadPicture, photo_png, Picture::PhotoPng)->Apply(Settings);
BENCHMARK_CAPTURE(BM_QImageReaderRead, photo_png, Picture::PhotoPng)->Apply(Settings);
BENCHMARK_CAPTURE(BM_ReadPicture, grey_jpeg, Picture::GreyJpeg)->Apply(Settings);
BENCHMARK_CAPTURE(BM_QImageReaderRead, grey_jpeg, Picture::GreyJpeg)->Apply(Settings);
BENCHMARK_CAPTURE(BM_ReadPicture, photo_jpeg, Picture::PhotoJpeg)->Apply(Settings);
BENCHMARK_CAPTURE(BM_QImageReaderRead, photo_jpeg, Picture::PhotoJpeg)->Apply(Settings);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // Qt's own limit for the peer: an 8192 x 8192 picture is 256 MiB as RGB32, at most what
  // Qt allows by default. ReadPicture sets its own while it reads.
  QImageReader::setAllocationLimit(0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int status = 0;
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = 1;
  }
  benchmark::Shutdown();
  return status;
}
