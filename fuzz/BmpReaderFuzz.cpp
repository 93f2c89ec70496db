// libFuzzer target for the BMP reader: reads the input as a BMP file and, when it is one,
// turns it grey as "Load Height" does and checks the bitmap it gave. It also reads the
// input as a file, as "Load Height" does, pulling the bytes as the reader needs them: that
// must give the same bitmap or the same error.
//
// The reader's own errors (vcl::Exception of the three load kinds) are fine; any other
// exception, a sanitizer report, a broken bitmap or a hang is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "inputs/HeightMap.h"
#include "vcl/errors/Exception.h"
#include "vcl/image/BmpReader.h"
#include "vcl/image/TBitmap.h"
#include "vcl/io/InputFile.h"

namespace {

// Small, so that a file declaring a huge image ends as the out-of-resources error at once
// instead of taking memory and time.
constexpr std::size_t kMaxPixelBytes = std::size_t{16} << 20;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "BmpReaderFuzz: %s\n", what);
  std::abort();
}

bool IsLoadError(vcl::Exception::Kind kind) {
  using K = vcl::Exception::Kind;
  return kind == K::ReadError || kind == K::InvalidGraphic || kind == K::OutOfResources;
}

// Reads every byte of the bitmap, so that a row outside its memory shows up, and checks
// that it is grey with cleared row padding.
void CheckGreyBitmap(const vcl::TBitmap& bitmap) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) Fail("a BMP file gave an empty bitmap");
  if (bitmap.RowStride() != vcl::TBitmap::StrideFor(bitmap.Width())) Fail("wrong row stride");
  if (bitmap.RowStride() > kMaxPixelBytes / static_cast<std::size_t>(bitmap.Height())) {
    Fail("the bitmap is larger than the limit");
  }
  const std::size_t used = 3 * static_cast<std::size_t>(bitmap.Width());
  for (int i = 0; i < bitmap.Height(); ++i) {
    const std::uint8_t* row = bitmap.ScanLine(i);
    for (std::size_t j = 0; j < used; j += 3) {
      if (row[j] != row[j + 1] || row[j + 1] != row[j + 2]) Fail("a pixel is not grey");
    }
    for (std::size_t j = used; j < bitmap.RowStride(); ++j) {
      if (row[j] != 0) Fail("row padding is not zero");
    }
  }
}

// A file in memory that holds each input in turn. Opened by its name under /proc, it is a
// regular file of its own, read from its start.
struct MemoryFile {
  int fd = -1;
  std::string name;
};

const MemoryFile& TheFile() {
  static const MemoryFile file = [] {
    MemoryFile made;
    made.fd = ::memfd_create("bmp", MFD_CLOEXEC);
    if (made.fd < 0) Fail("memfd_create failed");
    made.name = "/proc/self/fd/" + std::to_string(made.fd);
    return made;
  }();
  return file;
}

struct Outcome {
  vcl::TBitmap bitmap;
  std::optional<vcl::Exception::Kind> error;
};

Outcome ReadAsAFile(const std::uint8_t* data, std::size_t size) {
  const MemoryFile& file = TheFile();
  if (::ftruncate(file.fd, 0) != 0 ||
      (size != 0 && ::pwrite(file.fd, data, size, 0) != static_cast<ssize_t>(size))) {
    Fail("cannot write the input file");
  }
  Outcome outcome;
  try {
    vcl::InputFile input(file.name);
    outcome.bitmap = vcl::ReadBmp(input, kMaxPixelBytes);
  } catch (const vcl::Exception& error) {
    outcome.error = error.kind();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Outcome fromFile = ReadAsAFile(data, size);
  vcl::TBitmap bitmap;
  try {
    bitmap = vcl::ReadBmp(std::span<const std::uint8_t>(data, size), kMaxPixelBytes);
  } catch (const vcl::Exception& error) {
    if (!IsLoadError(error.kind())) Fail("the reader threw an error of an unexpected kind");
    if (size == 0) Fail("an empty file threw");
    if (fromFile.error != error.kind()) Fail("read as a file, it gave another result");
    return 0;
  }
  if (fromFile.error || !(fromFile.bitmap == bitmap)) {
    Fail("read as a file, it gave another result");
  }
  if (size == 0) {
    if (!bitmap.Empty() || bitmap.Width() != 0 || bitmap.Height() != 0) {
      Fail("an empty file gave a bitmap that is not 0 x 0");
    }
    return 0;
  }
  inputs::ConvertToGrey(bitmap);
  CheckGreyBitmap(bitmap);
  return 0;
}
