// What the dock's bars have in common: the toolbar and the panes. A bar holds its content
// (buttons, a client area) in a frame. Docked, that frame is a 2-pixel raised edge with a
// 9-pixel grip (two raised lines) on the left, and the bar has a fixed size: its content's
// size plus the frame. The caption is not shown while docked; it is the title the bar
// keeps for when it floats in a window of its own.
//
// A bar is docked by its dock's InsertBar; the dock places it. A derived bar tells its
// content's size through ContentSize() and places its content in ArrangeContent(); when
// that size changes it calls ContentSizeChanged(), which resizes the bar and lets its dock
// arrange its rows again.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace vcl {

class TDock97;

class TDockableBar : public QWidget {
  Q_OBJECT
 public:
  // The docked frame: the raised edge all round, and the grip left of the content.
  static constexpr int kFrameWidth = 2;
  static constexpr int kGripWidth = 9;

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  // The dock the bar is docked in, or nullptr.
  TDock97* DockedTo() const;

  // The bar's outer size when docked: its content and the docked frame round it.
  QSize DockedSize() const;
  // The frame round the content as the bar is now.
  QMargins FrameMargins() const;
  // Where the content lies in the bar as it is now.
  QRect ContentRect() const;

  // The size of what the bar holds.
  virtual QSize ContentSize() const = 0;

 protected:
  TDockableBar(const QString& caption, QWidget* parent);

  // Places the content within ContentRect().
  virtual void ArrangeContent() = 0;
  // Takes a new ContentSize(): resizes the bar, places its content, and has its dock
  // arrange its rows again. A derived bar's constructor calls it once it can tell its size.
  void ContentSizeChanged();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString caption_;
};

}  // namespace vcl
