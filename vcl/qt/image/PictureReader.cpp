#include "vcl/qt/image/PictureReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixelFormat>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "vcl/errors/Exception.h"
#include "vcl/io/InputFile.h"

namespace vcl {

namespace {

// A colour table as a bitmap row takes it: each entry's blue, green and red, and a byte to
// spare, so that an entry goes into a row as one 4-byte copy.
using Table = std::array<std::array<std::uint8_t, 4>, 256>;

// c of alpha a, both 8 bits, laid over black: round(c * a / 255) (exact for every c and a).
inline std::uint8_t OverBlack8(unsigned c, unsigned a) {
  const unsigned t = c * a + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// A 16-bit channel in 8 bits: round(v * 255 / 65535).
inline std::uint8_t To8(unsigned v) { return static_cast<std::uint8_t>((v * 255 + 32767) / 65535); }

// c of alpha a, both 16 bits, laid over black and made 8 bits in one rounding:
// round(c * a * 255 / 65535²). No value lies half-way, as 65535² is odd.
inline std::uint8_t OverBlack16(std::uint64_t c, std::uint64_t a) {
  constexpr std::uint64_t kFull = std::uint64_t{65535} * 65535;
  return static_cast<std::uint8_t>((c * a * 255 + kFull / 2) / kFull);
}

inline void Put(std::uint8_t* to, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  to[0] = b;
  to[1] = g;
  to[2] = r;
}

inline std::uint16_t U16(const uchar* from) {
  std::uint16_t v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

inline QRgb U32(const uchar* from) {
  QRgb v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

// The rows of one pixel format turned into bitmap rows; table is the grey or paletted
// picture's table (see TableOf).
using RowConverter = void (*)(const uchar* from, std::uint8_t* to, int width, const Table& table);

void FromGrey16(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 2, to += 3) {
    const std::uint8_t v = To8(U16(from));
    Put(to, v, v, v);
  }
}

// 0xffRRGGBB, or premultiplied 0xAARRGGBB: the colour is already over black. In memory
// (little-endian) its bytes are blue, green, red, then alpha: each pixel's four bytes are
// copied whole, the alpha byte landing where the next pixel's blue goes right after.
void FromRgb32(const uchar* from, std::uint8_t* to, int width, const Table&) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 1 < width; ++x, from += 4, to += 3) std::memcpy(to, from, 4);
  }
  for (; x < width; ++x, from += 4, to += 3) {
    const QRgb p = U32(from);
    Put(to, static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qGreen(p)),
        static_cast<std::uint8_t>(qRed(p)));
  }
}

void FromArgb32(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 4, to += 3) {
    const QRgb p = U32(from);
    const auto a = static_cast<unsigned>(qAlpha(p));
    Put(to, OverBlack8(static_cast<unsigned>(qBlue(p)), a),
        OverBlack8(static_cast<unsigned>(qGreen(p)), a),
        OverBlack8(static_cast<unsigned>(qRed(p)), a));
  }
}

// Bytes R, G, B.
void FromRgb888(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 3, to += 3) Put(to, from[2], from[1], from[0]);
}

// Bytes B, G, R: the bitmap's own order.
void FromBgr888(const uchar* from, std::uint8_t* to, int width, const Table&) {
  std::memcpy(to, from, 3 * static_cast<std::size_t>(width));
}

// Bytes R, G, B, then X or premultiplied A.
void FromRgbx8888(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 4, to += 3) Put(to, from[2], from[1], from[0]);
}

void FromRgba8888(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 4, to += 3) {
    const unsigned a = from[3];
    Put(to, OverBlack8(from[2], a), OverBlack8(from[1], a), OverBlack8(from[0], a));
  }
}

// Grey or paletted: each pixel's entry of the table. Every pixel but the last is copied as
// four bytes, the spare one landing where the next pixel's blue goes right after.
void FromTable(const uchar* from, std::uint8_t* to, int width, const Table& table) {
  if (width <= 0) return;
  for (int x = 0; x + 1 < width; ++x, to += 3) std::memcpy(to, table[from[x]].data(), 4);
  std::memcpy(to, table[from[width - 1]].data(), 3);
}

// 16-bit R, G, B, then X or premultiplied A.
void FromRgbx64(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 8, to += 3)
    Put(to, To8(U16(from + 4)), To8(U16(from + 2)), To8(U16(from)));
}

void FromRgba64(const uchar* from, std::uint8_t* to, int width, const Table&) {
  for (int x = 0; x < width; ++x, from += 8, to += 3) {
    const std::uint16_t a = U16(from + 6);
    Put(to, OverBlack16(U16(from + 4), a), OverBlack16(U16(from + 2), a),
        OverBlack16(U16(from), a));
  }
}

// The converter for the formats taken directly; null for the rest.
RowConverter ConverterFor(QImage::Format format) {
  switch (format) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
      return FromTable;
    case QImage::Format_Grayscale16:
      return FromGrey16;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return FromRgb32;
    case QImage::Format_ARGB32:
      return FromArgb32;
    case QImage::Format_RGB888:
      return FromRgb888;
    case QImage::Format_BGR888:
      return FromBgr888;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
      return FromRgbx8888;
    case QImage::Format_RGBA8888:
      return FromRgba8888;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
      return FromRgbx64;
    case QImage::Format_RGBA64:
      return FromRgba64;
    default:
      return nullptr;
  }
}

// The table of a grey or paletted picture, its colours laid over black (an index past the
// colour table is black) and passed through filter, which gives what the filter makes of
// every pixel of that colour.
Table TableOf(const QImage& image, PixelFilter filter) {
  std::array<std::uint8_t, 3 * 256> colours{};
  if (image.format() == QImage::Format_Grayscale8) {
    for (std::size_t i = 0; i < 256; ++i) {
      colours[3 * i] = colours[3 * i + 1] = colours[3 * i + 2] = static_cast<std::uint8_t>(i);
    }
  } else {
    const QList<QRgb> palette = image.colorTable();
    const auto count = static_cast<std::size_t>(std::min<qsizetype>(palette.size(), 256));
    for (std::size_t i = 0; i < count; ++i) {
      const QRgb p = palette[static_cast<qsizetype>(i)];
      const auto a = static_cast<unsigned>(qAlpha(p));
      colours[3 * i] = OverBlack8(static_cast<unsigned>(qBlue(p)), a);
      colours[3 * i + 1] = OverBlack8(static_cast<unsigned>(qGreen(p)), a);
      colours[3 * i + 2] = OverBlack8(static_cast<unsigned>(qRed(p)), a);
    }
  }
  if (filter) filter(colours.data(), 256);
  Table table{};
  for (std::size_t i = 0; i < 256; ++i) std::memcpy(table[i].data(), &colours[3 * i], 3);
  return table;
}

// Bytes the 24-bit bitmap of width x height takes.
std::uint64_t BitmapBytes(int width, int height) {
  return static_cast<std::uint64_t>(TBitmap::StrideFor(width)) * static_cast<std::uint64_t>(height);
}

// Bytes a picture of width x height takes in format, as Qt lays it out (rows of whole
// 32-bit words); 0 when the format is not known.
std::uint64_t DecodedBytes(std::int64_t width, std::int64_t height, QImage::Format format) {
  if (format == QImage::Format_Invalid) return 0;
  const auto bits = static_cast<std::uint64_t>(QImage::toPixelFormat(format).bitsPerPixel());
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  return rowBytes * static_cast<std::uint64_t>(height);
}

// The rows a strip of another format holds: about 1 MiB of 16-bit RGBA pixels.
int StripRows(int width) { return std::max(1, (1 << 17) / std::max(1, width)); }

// Sets Qt's allocation limit for image readers while it lives (Qt has one for the whole
// program), and puts back the one before.
class AllocationLimit {
 public:
  explicit AllocationLimit(std::size_t maxBytes) : before_(QImageReader::allocationLimit()) {
    // In whole MiB, rounded up, and at least 1: 0 would be no limit at all. What the
    // rounding lets through the size checked before reading has refused already.
    const std::size_t mebibytes = (maxBytes + (std::size_t{1} << 20) - 1) >> 20;
    QImageReader::setAllocationLimit(
        static_cast<int>(std::clamp<std::size_t>(mebibytes, 1, std::size_t{1} << 30)));
  }
  ~AllocationLimit() { QImageReader::setAllocationLimit(before_); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  int before_;
};

// Opens path as InputFile does: O_NONBLOCK so that a pipe never makes the open wait, and
// only a regular file (or a link to one) is kept. A regular file reads as ever with it.
void Open(QFile& file, const std::string& localPath) {
  const int fd = ::open(localPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info = {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    throw Exception::FOpenError(FullPath(localPath));
  }
}

// Converts image into bitmap, a bitmap of its size, row by row (or a strip at a time),
// running filter on each row. inPlace: image lies in the bitmap's own bytes, each of its
// rows at or after the place of the same bitmap row; a row that its bitmap row overlaps is
// then taken out before that is written (a strip always is), and writing a bitmap row never
// reaches an image row still to come.
void Convert(const QImage& image, TBitmap& bitmap, PixelFilter filter, bool inPlace) {
  const int width = image.width();
  const int height = image.height();
  const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width);
  const std::size_t padding = bitmap.RowStride() - pixelBytes;
  // A grey or paletted picture's pixels all come from its table: the filter runs on the
  // table instead of on every row.
  const bool fromTable =
      image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Indexed8;
  const Table table = TableOf(image, fromTable ? filter : nullptr);
  const PixelFilter rowFilter = fromTable ? nullptr : filter;
  const auto finish = [&](int y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    std::memset(row + pixelBytes, 0, padding);
    if (rowFilter) rowFilter(row, width);
  };

  if (const RowConverter converter = ConverterFor(image.format())) {
    std::vector<uchar> taken(inPlace ? static_cast<std::size_t>(image.bytesPerLine()) : 0);
    for (int y = 0; y < height; ++y) {
      const uchar* from = image.constScanLine(y);
      std::uint8_t* const to = bitmap.ScanLine(y);
      if (inPlace && to + bitmap.RowStride() > from) {
        from = static_cast<const uchar*>(std::memcpy(taken.data(), from, taken.size()));
      }
      converter(from, to, width, table);
      finish(y);
    }
    return;
  }
  // Any other format: a strip of its rows, seen where they are, converted by Qt to 16-bit
  // RGBA (premultiplied when the format is, which is then the colour over black), which holds
  // every channel of every format exactly enough for the one rounding to 8 bits.
  const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
  const QImage::Format wide =
      premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64;
  const RowConverter converter = ConverterFor(wide);
  const int stripRows = StripRows(width);
  for (int top = 0; top < height; top += stripRows) {
    const int rows = std::min(stripRows, height - top);
    QImage strip(image.constScanLine(top), width, rows, image.bytesPerLine(), image.format());
    if (image.colorCount() > 0) strip.setColorTable(image.colorTable());
    const QImage converted = strip.convertToFormat(wide);
    if (converted.isNull()) throw Exception::OutOfResources();
    for (int y = 0; y < rows; ++y) {
      converter(converted.constScanLine(y), bitmap.ScanLine(top + y), width, table);
      finish(top + y);
    }
  }
}

}  // namespace

TBitmap ImageBitmap(const QImage& image, std::size_t maxPixelBytes, PixelFilter filter) {
  TBitmap bitmap(image.width(), image.height(), TBitmap::Uninitialized::kTag, maxPixelBytes);
  Convert(image, bitmap, filter, false);
  return bitmap;
}

TBitmap ReadPicture(const QString& path, std::size_t maxPixelBytes, PixelFilter filter) {
  const std::string localPath = QFile::encodeName(path).toStdString();
  QFile file;
  Open(file, localPath);
  QImageReader reader(&file);
  const auto unreadable = [&] {
    return Exception::PictureUnreadable(FullPath(localPath), reader.errorString().toStdString());
  };
  if (!reader.canRead()) throw unreadable();

  // By the header, before a pixel is decoded. A reader that cannot tell the size before
  // reading is held to the limit by Qt's allocation limit alone.
  const QSize size = reader.size();
  if (size.isValid()) {
    const std::uint64_t bitmapBytes = BitmapBytes(size.width(), size.height());
    const std::uint64_t needed =
        std::max(bitmapBytes, DecodedBytes(size.width(), size.height(), reader.imageFormat()));
    if (needed > maxPixelBytes) {
      throw Exception::PictureTooLargeToLoad(FullPath(localPath), size.width(), size.height(),
                                             needed, maxPixelBytes);
    }
  }

  const AllocationLimit limit(maxPixelBytes);
  QImage image;
  const QImage::Format format = reader.imageFormat();
  const std::uint64_t decoded =
      size.isValid() ? DecodedBytes(size.width(), size.height(), format) : 0;
  if (!size.isEmpty() && decoded != 0) {
    // Decoded into the bitmap's own bytes, with room for the picture when it takes more
    // than the bitmap, and converted there: the picture needs no memory beside the bitmap.
    // Image rows of bpl bytes lie at the end of the room: row y at offset + y * bpl, where
    // offset = room - height * bpl. When the picture takes more, offset is 0 and bpl >
    // stride; when less, room = height * stride and offset + y * bpl = height * stride -
    // (height - y) * bpl, as bpl <= stride. Either way at or after bitmap row y.
    TBitmap bitmap(size.width(), size.height(), TBitmap::Uninitialized::kTag, maxPixelBytes,
                   static_cast<std::size_t>(decoded));
    const std::span<std::uint8_t> room = bitmap.Room();
    uchar* const place = room.data() + (room.size() - decoded);
    image = QImage(place, size.width(), size.height(),
                   static_cast<qsizetype>(decoded / static_cast<unsigned>(size.height())), format);
    const bool read = reader.read(&image);
    if (read && image.constBits() == place) {
      Convert(image, bitmap, filter, true);
      image = QImage();
      bitmap.ReleaseRoom();
      return bitmap;
    }
    if (!read || image.constBits() == place) {
      image = QImage();
      throw unreadable();
    }
    // Qt decoded into an image of its own after all; the bitmap goes.
  } else if (!reader.read(&image)) {
    throw unreadable();
  }
  if (BitmapBytes(image.width(), image.height()) > maxPixelBytes) {
    throw Exception::PictureTooLargeToLoad(FullPath(localPath), image.width(), image.height(),
                                           BitmapBytes(image.width(), image.height()),
                                           maxPixelBytes);
  }
  return ImageBitmap(image, maxPixelBytes, filter);
}

}  // namespace vcl
