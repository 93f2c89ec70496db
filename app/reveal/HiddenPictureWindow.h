// "Show Hidden Picture": a window of its own that shows the depth a text stereogram block
// hides as a grey picture (nearer brighter), a square of a few pixels a cell.
//
// The picture zooms in and out a step at a time with Ctrl+wheel over it, Ctrl++ (or Ctrl+=)
// and Ctrl+-, and the window's buttons, or to any size with the "Pixels a cell" box; it is
// always drawn nearest-neighbour. "Save As…" writes it as a PNG picture at the size shown,
// whole or not at all.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class DepthPicture;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace reveal {
struct HiddenDepth;
}

namespace vcl {
class TMemo;
class TSaveDialog;
}  // namespace vcl

class HiddenPictureWindow : public QWidget {
  Q_OBJECT

 public:
  // A top-level window titled "Hidden Picture", kept with owner (which may be null). Throws
  // the out-of-resources error when the picture cannot be had.
  HiddenPictureWindow(const reveal::HiddenDepth& depth, QWidget* owner);
  ~HiddenPictureWindow() override;

  const DepthPicture& Picture() const { return *picture_; }
  int CellPixels() const;
  // Shows the picture at cellPixels a cell, kept within 1 and the largest size a saved
  // picture allows.
  void SetCellPixels(int cellPixels);
  void ZoomIn();
  void ZoomOut();

  // Asks for a file, then writes the picture there (SavePicture).
  void SaveAs();
  // Writes the picture as a PNG of grey pixels at the size shown to path, whole or not at
  // all. Throws the picture-too-large error when a side would pass 32767 pixels or there
  // is no picture, the file-create and write errors when the file cannot be written.
  void SavePicture(const QString& path) const;

 protected:
  // Ctrl+wheel over the picture zooms it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DepthPicture* picture_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QSpinBox* cellPixels_ = nullptr;
  QToolButton* zoomOut_ = nullptr;
  QToolButton* zoomIn_ = nullptr;
  QPushButton* save_ = nullptr;
  int largest_ = 1;
  std::unique_ptr<vcl::TSaveDialog> dialog_;
};

// Reads the view's selected bytes, or all its text when nothing is selected, and opens a
// window showing the depth they hide (deleted when closed), owned by owner. Any bytes give a
// picture, an empty one for no bytes.
void ShowHiddenPicture(vcl::TMemo& view, QWidget* owner);
