#include "vcl/qt/image/PngGreyWriter.h"

#include <png.h>

#include <QIODevice>
#include <csetjmp>

#include "vcl/errors/Exception.h"

namespace vcl {

namespace {

// Rows go to the compressor as they are, unfiltered: text on a plain background repeats
// along its rows (the same glyphs, runs of white), which the compressor finds as it is, and
// which the differences the other filters take only hide. Unfiltered, the output view's
// block came out both the smallest and the fastest (bench/PictureBench.cpp): at zlib's
// level 3, 2.06 MB in 0.65 s against 2.26 MB in 0.72 s from the row above (PNG_FILTER_UP),
// and 2.12 MB in 1.32 s with libpng choosing a filter for each row.
constexpr int kFilter = PNG_FILTER_NONE;
// Compressed data goes to the device in pieces this large.
constexpr std::size_t kCompressedPiece = std::size_t{64} << 10;

// Runs step; false when libpng reported an error in it, which it does by jumping back here
// (step holds nothing that would need destroying).
template <typename Step>
bool Guarded(png_structp png, const Step& step) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  step();
  return true;
}

}  // namespace

PngGreyWriter::PngGreyWriter(QIODevice& device, int width, int height, int compression)
    : device_(device) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &PngGreyWriter::Fail, nullptr);
  if (png_ == nullptr) throw Exception::OutOfResources();
  info_ = png_create_info_struct(png_);
  png_structp png = png_;
  png_infop info = info_;
  const bool made =
      info != nullptr && Guarded(png, [&] {
        png_set_write_fn(png, this, &PngGreyWriter::Write, &PngGreyWriter::Flush);
        png_set_compression_level(png, compression);
        png_set_compression_buffer_size(png, kCompressedPiece);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilter);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
      });
  if (!made || refused_) {
    const bool refused = refused_;
    png_destroy_write_struct(&png_, &info_);
    throw refused ? Exception::WriteError() : Exception::OutOfResources();
  }
}

PngGreyWriter::~PngGreyWriter() { png_destroy_write_struct(&png_, &info_); }

void PngGreyWriter::WriteRow(const std::uint8_t* row) {
  png_structp png = png_;
  if (!Guarded(png, [png, row] { png_write_row(png, row); })) {
    ThrowIfRefused();
    throw Exception::OutOfResources();
  }
  ThrowIfRefused();
}

void PngGreyWriter::Finish() {
  png_structp png = png_;
  if (!Guarded(png, [png] { png_write_end(png, nullptr); })) {
    ThrowIfRefused();
    throw Exception::OutOfResources();
  }
  ThrowIfRefused();
}

void PngGreyWriter::ThrowIfRefused() const {
  if (refused_) throw Exception::WriteError();
}

void PngGreyWriter::Write(png_structp png, png_bytep data, std::size_t length) {
  auto* writer = static_cast<PngGreyWriter*>(png_get_io_ptr(png));
  if (writer->refused_) return;
  const auto size = static_cast<qint64>(length);
  if (writer->device_.write(reinterpret_cast<const char*>(data), size) != size) {
    writer->refused_ = true;
  }
}

// The device flushes as it closes.
void PngGreyWriter::Flush(png_structp) {}

void PngGreyWriter::Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace vcl
