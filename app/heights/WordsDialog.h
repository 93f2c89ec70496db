// The "Height from Words" dialog: the words, their font and weight, the map's size in cells
// and the depth of the letters and of the background, with the map they make shown as it
// changes. The settings the user last took with OK come back the next time within the run.
#pragma once

#include <QDialog>
#include <optional>

#include "app/heights/WordsHeightMap.h"
#include "vcl/image/TBitmap.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class MapPreview;

class WordsDialog : public QDialog {
  Q_OBJECT

 public:
  // The sides a map may have, in cells.
  static constexpr int kMinCells = 1;
  static constexpr int kMaxCells = 4096;

  explicit WordsDialog(QWidget* parent);

  // Shows the dialog modally; the map when the user pressed OK, nothing on Cancel.
  std::optional<vcl::TBitmap> Run();
  // The settings the controls show.
  WordsMapSettings Settings() const;
  // The map of those settings, as the preview shows it.
  const vcl::TBitmap& Map() const { return map_; }

 private:
  void Show(const WordsMapSettings& settings);
  // Draws the map of the controls' settings and shows it.
  void Redraw();

  QPlainTextEdit* words_;
  QFontComboBox* font_;
  QCheckBox* bold_;
  QSpinBox* width_;
  QSpinBox* height_;
  QComboBox* letterLevel_;
  QComboBox* backgroundLevel_;
  MapPreview* preview_;
  vcl::TBitmap map_;
  // Set while Show() fills the controls, whose every change would redraw.
  bool showing_ = false;
};
