// Loading throughput: "Load Height" from an 8192 x 8192 BMP file (24-bit, and 8-bit with a
// colour table) against Qt's own BMP reader doing the same job, and loading a 100 MB text
// file into a text view against a plain read of the same file. Figures are bytes of the
// file a second. The files are written once, into a fresh directory under the system's
// temporary directory, and removed when the run ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "inputs/HeightMap.h"
#include "support/ReferenceText.h"
#include "vcl/image/TBitmap.h"
#include "vcl/text/ByteText.h"

namespace {

constexpr std::uint32_t kImageSide = 8192;
constexpr std::size_t kTextBytes = 100'000'000;

// A small, fast generator, so that writing the files takes little of the run.
class XorShift {
 public:
  explicit XorShift(std::uint64_t seed) : state_(seed) {}
  std::uint32_t operator()() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 32);
  }

 private:
  std::uint64_t state_;
};

void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// The 14-byte file header and the 40-byte info header of a bottom-up, uncompressed BMP.
std::vector<std::uint8_t> BmpHeaders(std::uint32_t side, unsigned bitCount, std::uint32_t colours) {
  const std::uint32_t rowBytes = (side * bitCount + 31) / 32 * 4;
  const std::uint32_t dataOffset = 14 + 40 + 4 * colours;
  const std::uint32_t imageBytes = rowBytes * side;
  std::vector<std::uint8_t> out = {'B', 'M'};
  PutU32(out, dataOffset + imageBytes);
  PutU32(out, 0);
  PutU32(out, dataOffset);
  PutU32(out, 40);
  PutU32(out, side);
  PutU32(out, side);
  PutU16(out, 1);
  PutU16(out, bitCount);
  PutU32(out, 0);  // no compression
  PutU32(out, imageBytes);
  PutU32(out, 2835);  // 72 dpi
  PutU32(out, 2835);
  PutU32(out, colours);
  PutU32(out, 0);
  return out;
}

void Write(std::ofstream& out, const std::vector<std::uint8_t>& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write a temporary file");
}

// A varied picture: slow gradients with noise on top, different in every channel.
void Write24BitBmp(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Write(out, BmpHeaders(kImageSide, 24, 0));
  XorShift random(24);
  std::vector<std::uint8_t> row(3 * std::size_t{kImageSide});
  for (std::uint32_t y = 0; y < kImageSide; ++y) {
    for (std::uint32_t x = 0; x < kImageSide; ++x) {
      const std::uint32_t noise = random();
      std::uint8_t* pixel = row.data() + 3 * std::size_t{x};
      pixel[0] = static_cast<std::uint8_t>(x / 40 + (noise & 63));
      pixel[1] = static_cast<std::uint8_t>(y / 40 + (noise >> 8 & 63));
      pixel[2] = static_cast<std::uint8_t>((x + y) / 80 + (noise >> 16 & 63));
    }
    Write(out, row);
  }
}

// 256 distinct colours, and indices that vary from pixel to pixel.
void Write8BitBmp(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<std::uint8_t> head = BmpHeaders(kImageSide, 8, 256);
  for (unsigned i = 0; i < 256; ++i) {
    head.push_back(static_cast<std::uint8_t>(i));
    head.push_back(static_cast<std::uint8_t>(i * 7));
    head.push_back(static_cast<std::uint8_t>(255 - i));
    head.push_back(0);
  }
  Write(out, head);
  XorShift random(8);
  std::vector<std::uint8_t> row(kImageSide);
  for (std::uint32_t y = 0; y < kImageSide; ++y) {
    for (std::uint32_t x = 0; x < kImageSide; ++x) {
      row[x] = static_cast<std::uint8_t>((x / 64) ^ (y / 64) ^ (random() & 15));
    }
    Write(out, row);
  }
}

// Lines of 0 to 120 characters, about two in three of them double-byte (lead byte, then a
// second byte from 0x40 to 0xFC), the rest ASCII and half-width katakana. Lines end in
// CR LF, one in ten in a lone LF.
void WriteText(const std::filesystem::path& path) {
  XorShift random(932);
  std::vector<std::uint8_t> text;
  text.reserve(kTextBytes + 256);
  while (text.size() < kTextBytes) {
    const std::uint32_t length = random() % 121;
    for (std::uint32_t k = 0; k < length; ++k) {
      const std::uint32_t r = random();
      if (r % 3 != 0) {
        const std::uint32_t lead = r >> 8 & 63;  // 0x81-0x9F and 0xE0-0xFC: 31 + 29 values
        text.push_back(
            static_cast<std::uint8_t>(lead < 31 ? 0x81 + lead : 0xE0 + (lead - 31) % 29));
        const std::uint32_t second = 0x40 + (r >> 16) % 0xBC;
        text.push_back(static_cast<std::uint8_t>(second == 0x7F ? 0x80 : second));
      } else if (r >> 8 & 1) {
        text.push_back(static_cast<std::uint8_t>(0x20 + (r >> 16) % 0x5F));
      } else {
        text.push_back(static_cast<std::uint8_t>(0xA1 + (r >> 16) % 0x3F));
      }
    }
    if (random() % 10 == 0) {
      text.push_back('\n');
    } else {
      text.push_back('\r');
      text.push_back('\n');
    }
  }
  text.resize(kTextBytes);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Write(out, text);
}

// The run's files, each written when a benchmark first asks for it.
class TempFiles {
 public:
  static TempFiles& Get() {
    static TempFiles files;
    return files;
  }
  ~TempFiles() { RemoveAll(); }

  const std::string& Bmp24() { return Make(bmp24_, "height-24.bmp", Write24BitBmp); }
  const std::string& Bmp8() { return Make(bmp8_, "height-8.bmp", Write8BitBmp); }
  const std::string& Text() { return Make(text_, "text.txt", WriteText); }

  void RemoveAll() {
    if (dir_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
    dir_.clear();
  }

 private:
  template <class Writer>
  const std::string& Make(std::optional<std::string>& slot, const char* name, Writer write) {
    if (!slot) {
      if (dir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-load-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
          throw std::runtime_error("cannot make a temporary directory: " +
                                   std::string(std::strerror(errno)));
        }
        dir_ = pattern;
      }
      const std::filesystem::path path = dir_ / name;
      write(path);
      slot = path.string();
    }
    return *slot;
  }

  std::filesystem::path dir_;
  std::optional<std::string> bmp24_, bmp8_, text_;
};

std::uint64_t FileSize(const std::string& path) { return std::filesystem::file_size(path); }

// Qt's side of "Load Height": its BMP reader, 24 bits in R, G, B order, then every pixel
// grey by the same loop as inputs::ConvertToGrey (the sum of the three bytes does not
// depend on their order).
QImage LoadGreyWithQt(const std::string& path) {
  QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
  const int width = image.width();
  for (int i = 0; i < image.height(); ++i) {
    std::uint8_t* pixel = image.scanLine(i);
    for (int j = 0; j < width; ++j, pixel += 3) {
      const std::uint8_t grey = inputs::GreyOf(unsigned{pixel[0]} + pixel[1] + pixel[2]);
      pixel[0] = pixel[1] = pixel[2] = grey;
    }
  }
  return image;
}

// Whether both readers give the same grey map of the file; empty when they do.
std::string CompareGreyMaps(const std::string& path) {
  vcl::TBitmap ours;
  inputs::LoadHeightMap(path, ours);
  const QImage peer = LoadGreyWithQt(path);
  if (peer.isNull()) return "Qt could not read " + path;
  if (ours.Width() != peer.width() || ours.Height() != peer.height()) return "sizes differ";
  const auto rowBytes = 3 * static_cast<std::size_t>(ours.Width());
  for (int i = 0; i < ours.Height(); ++i) {
    if (std::memcmp(ours.ScanLine(i), peer.constScanLine(i), rowBytes) != 0) {
      return "grey maps differ in row " + std::to_string(i);
    }
  }
  return {};
}

// Compares the two readers once per file, outside any timing.
bool CheckedOnce(benchmark::State& state, const std::string& path) {
  static std::vector<std::string> checked;
  for (const std::string& done : checked) {
    if (done == path) return true;
  }
  const std::string difference = CompareGreyMaps(path);
  if (!difference.empty()) {
    state.SkipWithError(difference.c_str());
    return false;
  }
  checked.push_back(path);
  return true;
}

using PathOf = const std::string& (TempFiles::*)();

long MinorFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Page faults cost very different amounts on different machines (a fresh 4 KiB page from
// under a microsecond to over ten), so a load's count of them is shown beside its time.
// Counted over the whole loop, the freeing of each iteration's image included.
class FaultCount {
 public:
  explicit FaultCount(benchmark::State& state) : state_(state), start_(MinorFaults()) {}
  ~FaultCount() {
    if (state_.iterations() == 0) return;
    state_.counters["minflt"] = benchmark::Counter(static_cast<double>(MinorFaults() - start_),
                                                   benchmark::Counter::kAvgIterations);
  }
  FaultCount(const FaultCount&) = delete;
  FaultCount& operator=(const FaultCount&) = delete;

 private:
  benchmark::State& state_;
  long start_;
};

void BM_LoadHeightMap(benchmark::State& state, PathOf file) {
  const std::string& path = (TempFiles::Get().*file)();
  if (!CheckedOnce(state, path)) return;
  const FaultCount faults(state);
  for (auto _ : state) {
    vcl::TBitmap map;
    inputs::LoadHeightMap(path, map);
    benchmark::DoNotOptimize(map.ScanLine(0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(FileSize(path)) * state.iterations());
}

void BM_QtLoadGrey(benchmark::State& state, PathOf file) {
  const std::string& path = (TempFiles::Get().*file)();
  if (!CheckedOnce(state, path)) return;
  const FaultCount faults(state);
  for (auto _ : state) {
    QImage image = LoadGreyWithQt(path);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(FileSize(path)) * state.iterations());
}

// Qt converts large images on its thread pool, so the CPU column counts every thread of the
// process; the rates are of the time on the clock.
void LoadSettings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(6)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK_CAPTURE(BM_LoadHeightMap, bmp24, &TempFiles::Bmp24)->Apply(LoadSettings);
BENCHMARK_CAPTURE(BM_QtLoadGrey, bmp24, &TempFiles::Bmp24)->Apply(LoadSettings);
BENCHMARK_CAPTURE(BM_LoadHeightMap, bmp8, &TempFiles::Bmp8)->Apply(LoadSettings);
BENCHMARK_CAPTURE(BM_QtLoadGrey, bmp8, &TempFiles::Bmp8)->Apply(LoadSettings);

// The text view's LoadFromFile; once, outside the timing, its text is compared with the
// line-break rule written the plain way.
void BM_MemoLoadFromFile(benchmark::State& state) {
  const std::string& path = TempFiles::Get().Text();
  {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    vcl::ByteText view;
    view.LoadFromFile(path);
    if (view.GetTextStr() != testing_support::ReferenceNormalize(bytes)) {
      state.SkipWithError("the loaded text is not the file's text normalised");
      return;
    }
  }
  const FaultCount faults(state);
  for (auto _ : state) {
    vcl::ByteText view;
    view.LoadFromFile(path);
    benchmark::DoNotOptimize(view.GetTextStr().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(FileSize(path)) * state.iterations());
}

// The peer: open, read the whole file into a buffer allocated for it, close.
void BM_PlainReadFile(benchmark::State& state) {
  const std::string& path = TempFiles::Get().Text();
  const FaultCount faults(state);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      if (fd >= 0) ::close(fd);
      state.SkipWithError("cannot open the text file");
      break;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t filled = 0;
    while (filled < size) {
      const ssize_t got = ::read(fd, buffer.get() + filled, size - filled);
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (filled != size) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(buffer.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(FileSize(path)) * state.iterations());
}

BENCHMARK(BM_MemoLoadFromFile)->Apply(LoadSettings)->Iterations(10);
BENCHMARK(BM_PlainReadFile)->Apply(LoadSettings)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // Qt refuses images over 128 MiB by default; an 8192 x 8192 image is 256 MiB as RGB32.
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
  TempFiles::Get().RemoveAll();
  return status;
}
