/*
 * Loads, draws, inverts and saves the height map, which stays with its owner: each command asks
 * the heightMap_ callback for it and does nothing on null. Commands that replace the map first
 * build a complete bitmap, then move it in and call show_. Saving settles the file type from the
 * dialog and the name, then sends the bytes through a writer that is committed last.
 */
#include "app/HeightMapCommands.h"

#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/heights/WordsDialog.h"
#include "inputs/HeightInversion.h"
#include "inputs/HeightMap.h"
#include "vcl/image/BmpWriter.h"
#include "vcl/image/TBitmap.h"
#include "vcl/qt/dialogs/TOpenDialog.h"
#include "vcl/qt/dialogs/TSaveDialog.h"
#include "vcl/qt/files/WholeFileWriter.h"
#include "vcl/qt/image/PictureReader.h"
#include "vcl/qt/image/PngGreyWriter.h"

namespace {

// zlib's own default: a grey map's runs of one grey compress well at it, and an 8192 x 8192
// map takes a moment rather than many seconds.
constexpr int kPngCompression = 6;

}  // namespace

HeightMapCommands::HeightMapCommands(QWidget* owner, std::function<vcl::TBitmap*()> heightMap,
                                     std::function<void()> show)
    : owner_(owner),
      heightMap_(std::move(heightMap)),
      show_(std::move(show)),
      openDialog_(std::make_unique<vcl::TOpenDialog>(owner)),
      saveDialog_(std::make_unique<vcl::TSaveDialog>(owner)) {
  openDialog_->SetFilter(PictureFilter());
  // The order matters: SaveHeightAs takes filter 2 as PNG and any other index as BMP.
  saveDialog_->SetFilter(
      QStringLiteral("BMP picture, 24-bit (*.bmp)|*.bmp|PNG picture, 8-bit grey (*.png)|*.png"));
  saveDialog_->SetDefaultExt(QStringLiteral("bmp"));
}

HeightMapCommands::~HeightMapCommands() = default;

QString HeightMapCommands::PictureFilter() {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
  }
  // Lower-casing can make two format names equal, so duplicates go after it. With only bmp and png
  // the result is "Pictures (*.bmp;*.png)|*.bmp;*.png|All files (*)|*".
  patterns.removeDuplicates();
  patterns.sort();
  const QString joined = patterns.join(QLatin1Char(';'));
  return QStringLiteral("Pictures (%1)|%1|All files (*)|*").arg(joined);
}

void HeightMapCommands::OpenPicture() {
  if (!openDialog_->Execute()) return;
  LoadPicture(openDialog_->FileName());
}

void HeightMapCommands::LoadPicture(const QString& path) {
  vcl::TBitmap* heightMap = heightMap_();
  if (heightMap == nullptr) return;
  // Read into a bitmap of its own, so that an exception here leaves the current map untouched.
  vcl::TBitmap loaded =
      vcl::ReadPicture(path, vcl::TBitmap::kMaxPixelBytes, inputs::ConvertRowToGrey);
  *heightMap = std::move(loaded);
  show_();
}

void HeightMapCommands::HeightFromWords() {
  // The dialog keeps the settings last taken with OK for the next time.
  WordsDialog dialog(owner_);
  std::optional<vcl::TBitmap> map = dialog.Run();
  // Asked for once the dialog has closed, so the pointer is the one valid then and not one from
  // before the wait.
  vcl::TBitmap* heightMap = heightMap_();
  if (!map || heightMap == nullptr) return;
  *heightMap = std::move(*map);
  show_();
}

void HeightMapCommands::InvertHeights() {
  vcl::TBitmap* heightMap = heightMap_();
  if (heightMap == nullptr || heightMap->Empty()) return;
  // Works in place on the owner's bitmap; show_ then hands the changed map to the view.
  inputs::InvertHeights(*heightMap);
  show_();
}

void HeightMapCommands::SaveHeightAs() {
  const vcl::TBitmap* heightMap = heightMap_();
  if (heightMap == nullptr || heightMap->Empty()) return;
  if (!saveDialog_->Execute()) return;
  // The map as it was when the dialog closed: the dialog runs no command meanwhile.
  const auto type = saveDialog_->FilterIndex() == 2 ? MapType::Png : MapType::Bmp;
  WriteMap(*heightMap, type, saveDialog_->FileName());
}

void HeightMapCommands::WriteMap(const vcl::TBitmap& heightMap, MapType type, const QString& path) {
  // Only the part after the last dot counts, in any case: "map.PNG" is written as PNG even with
  // BMP chosen, while "map.txt" or a bare "map" keeps the chosen type.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) type = MapType::Png;
  if (suffix == QLatin1String("bmp")) type = MapType::Bmp;

  vcl::WholeFileWriter file(path);
  if (type == MapType::Bmp) {
    vcl::WriteBmp(heightMap, [&file](std::string_view bytes) { file.Write(bytes); });
  } else {
    // The first byte of each pixel: the map's three bytes are the same grey.
    vcl::PngGreyWriter png(file.Device(), heightMap.Width(), heightMap.Height(), kPngCompression);
    // One row's buffer, a byte for each pixel, reused for all rows.
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(heightMap.Width()));
    for (int i = 0; i < heightMap.Height(); ++i) {
      const std::uint8_t* pixel = heightMap.ScanLine(i);
      for (std::uint8_t& value : grey) {
        value = *pixel;
        // Steps over a whole 3-byte pixel: a row 4 pixels wide is read at offsets 0, 3, 6 and 9.
        pixel += 3;
      }
      png.WriteRow(grey.data());
    }
    // The PNG has to be finished before the file is committed below.
    png.Finish();
  }
  // Reached only when every write above succeeded; an exception skips it, so a partial file is
  // never put at path.
  file.Commit();
}
