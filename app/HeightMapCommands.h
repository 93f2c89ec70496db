// The height map's own commands, from the image view's context menu: "Open Picture…" (a
// picture of any format Qt reads becomes the height map), "Height from Words…" (a map drawn
// from typed words), "Invert Heights" (near becomes far) and "Save Height As…" (the map as
// a 24-bit BMP or an 8-bit grey PNG). Each runs as a command through the application's
// dispatch: an error ends it and is shown, the height map stays as it was, and no file is
// left half written.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace vcl {
class TBitmap;
class TOpenDialog;
class TSaveDialog;
}  // namespace vcl

class HeightMapCommands {
 public:
  // The file types of "Save Height As…", in the order its dialog lists them.
  enum class MapType { Bmp = 1, Png = 2 };

  // Commands on the height map that heightMap gives (the window's, or none once it is
  // released, when the commands do nothing); show puts the map into the image view.
  HeightMapCommands(QWidget* owner, std::function<vcl::TBitmap*()> heightMap,
                    std::function<void()> show);
  ~HeightMapCommands();
  HeightMapCommands(const HeightMapCommands&) = delete;
  HeightMapCommands& operator=(const HeightMapCommands&) = delete;

  // Asks for a picture, then loads it as LoadPicture does.
  void OpenPicture();
  // Reads the picture at path (any format Qt reads), turns it grey as "Load Height" turns a
  // BMP, and only then makes it the height map and shows it.
  void LoadPicture(const QString& path);
  // Asks for words and their look; OK makes the map drawn from them the height map.
  void HeightFromWords();
  // Turns every pixel's depth level L into 8 - L and shows the map; an empty map stays so.
  void InvertHeights();
  // Asks for a file and a type, then writes the height map there (WriteMap). Nothing to do
  // while the map is empty.
  void SaveHeightAs();
  // The map as the type to path, whole or not at all; a name ending in ".png" or ".bmp"
  // is written as that type whatever type was chosen.
  static void WriteMap(const vcl::TBitmap& heightMap, MapType type, const QString& path);

  // The open dialog's filter: every picture format the installed Qt image plugins read,
  // then all files.
  static QString PictureFilter();

 private:
  QWidget* owner_;
  std::function<vcl::TBitmap*()> heightMap_;
  std::function<void()> show_;
  std::unique_ptr<vcl::TOpenDialog> openDialog_;
  std::unique_ptr<vcl::TSaveDialog> saveDialog_;
};
