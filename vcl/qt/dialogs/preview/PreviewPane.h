// The picture-open dialog's preview pane, the column beside its file list: a caption,
// "画像: (WxH)" for a picture or "画像:(なし)" without one, a button that opens the picture at
// full size in a window of its own ("プレビュー", scrollable), and the picture below them,
// at its natural size when it fits the area, else shrunk into it keeping its aspect ratio
// (never enlarged), centred.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace vcl {

class PreviewPane : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPane(QWidget* parent = nullptr);

  // Shows the picture of the file at path (see ReadPictureFile), or none.
  void ShowFile(const QString& path);
  // Shows picture; a null image shows none.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  QString Caption() const;
  QToolButton* PreviewButton() const { return button_; }
  // The area the picture is drawn in, and where in it the picture goes.
  QWidget* PictureArea() const { return area_; }
  QRect PictureRect() const;
  // The window the button opened, while it is open.
  QDialog* PreviewWindow() const { return window_; }

  // Where a picture of that size goes in area: its own size when it fits, else the
  // largest size of the same aspect ratio that fits; centred.
  static QRect FitInto(QSize picture, QRect area);

 signals:
  void PictureChanged();

 private:
  void OpenPreviewWindow();

  QImage picture_;
  QLabel* caption_;
  QToolButton* button_;
  QWidget* area_;
  QPointer<QDialog> window_;
};

}  // namespace vcl
