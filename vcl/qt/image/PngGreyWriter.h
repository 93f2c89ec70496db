// A PNG file of 8-bit grey pixels written a row at a time (through libpng), so that a large
// picture never stands whole in memory: the header when the writer is made, each row as it
// comes, the end after the last row. Rows are compressed as they come, unfiltered, which
// suits text on a plain background best (see PngGreyWriter.cpp).
//
// The bytes go to a device the caller opened and closes. The first time the device takes
// fewer bytes than it was given (a full disk), the writer stops handing it bytes and throws
// the write error; what the device holds then is no picture, so the caller throws it away.
#pragma once

#include <cstddef>
#include <cstdint>

class QIODevice;
struct png_struct_def;
struct png_info_def;

namespace vcl {

class PngGreyWriter {
 public:
  // zlib's levels: 1 is the fastest, 9 the smallest.
  static constexpr int kMinCompression = 1;
  static constexpr int kMaxCompression = 9;

  // Writes the header of a picture of width x height pixels (each 1 to 2^31 - 1), whose
  // rows are compressed at `compression`. Throws the write error when the device refuses
  // the header, the out-of-resources error when there is no memory for the compressor.
  PngGreyWriter(QIODevice& device, int width, int height, int compression);
  ~PngGreyWriter();
  PngGreyWriter(const PngGreyWriter&) = delete;
  PngGreyWriter& operator=(const PngGreyWriter&) = delete;

  // Writes the next row: width bytes, 0 black to 255 white. Throws the write error when
  // the device refuses bytes.
  void WriteRow(const std::uint8_t* row);
  // Writes the end of the file after the last of the height rows. Throws as WriteRow does.
  void Finish();

 private:
  static void Write(png_struct_def* png, unsigned char* data, std::size_t length);
  static void Flush(png_struct_def* png);
  static void Fail(png_struct_def* png, const char* message);
  // Throws the write error when the device has refused bytes.
  void ThrowIfRefused() const;

  QIODevice& device_;
  png_struct_def* png_ = nullptr;
  png_info_def* info_ = nullptr;
  bool refused_ = false;
};

}  // namespace vcl
