// What the dock's bars have in common: the toolbar and the panes. A bar holds its content
// (buttons, a client area) in a frame, and is docked, floating or closed.
//
// Docked, the frame is a 2-pixel raised edge with a 9-pixel grip (two raised lines) on the
// left, and the bar has a fixed size: its content's docked size plus the frame. The bar is
// docked by its dock's InsertBar; the dock places it.
//
// Dragged by its grip (anywhere on the bar outside its content), a docked bar shows its
// outline, a rubber band, following the mouse. Dropped where the outline meets the dock
// (DockLayout::DropOutline) it docks there; dropped elsewhere, or with Ctrl held, it floats
// where the outline is. Esc ends the drag and leaves the bar where it was. Double-clicking
// the grip floats it where it last floated (at first, where it stands).
//
// Floating, the bar is a small tool window of the dock's window (its owner): it stays above
// that window, has no taskbar entry, takes the window's font and colours, and draws its own
// frame: a 3-pixel raised edge and, inside it, a caption bar with the bar's caption and a
// close box. It floats wholly on the screen that holds the mouse pointer (PlaceOnScreen). It
// is dragged by its caption like a docked bar by its grip (onto the dock to dock it), and
// double-clicking the caption docks it again where it was docked last. Its edges, and its
// corners when the derived bar says so, resize it as the derived bar allows (ResizableEdges,
// ResizesByCorners, ResizeFloating).
//
// A floating bar is shown while the application is active and its owner is not minimised,
// and hidden otherwise: it goes and comes back with its owner, and hides while another
// application is active. Only the bar itself is shown or hidden; its owner is left as it is.
// A floating bar that holds the keyboard and leaves its window (docked or closed) hands the
// keyboard to its owner, so that the application stays active and the other floating bars
// stay on screen.
//
// The close box closes a floating bar: it is hidden for the rest of the run. So does the
// desktop's close of its window (the window manager's Alt+F4 or close button).
//
// The drag (DockableBarDrag), the resizing from the edges (BarResizeHandler) and the going
// and coming back with the application (BarAppVisibility) are parts of the bar's own, each
// with its own state.
//
// A derived bar tells its content's sizes through ContentSize() (docked) and
// FloatingContentSize(), and places its content in ArrangeContent(); when a size changes it
// calls ContentSizeChanged(), which resizes the bar and lets its dock arrange its rows again.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "vcl/dock/DockLayout.h"
#include "vcl/qt/dock/BarAppVisibility.h"
#include "vcl/qt/dock/BarResizeHandler.h"
#include "vcl/qt/dock/DockableBarDrag.h"
#include "vcl/qt/dock/TDock97.h"

class QPainter;

namespace vcl {

class TDockableBar : public QWidget {
  Q_OBJECT
 public:
  // The docked frame: the raised edge all round, and the grip left of the content.
  static constexpr int kFrameWidth = 2;
  static constexpr int kGripWidth = 9;
  // The floating frame: the raised edge, which is also where the bar is resized, and the
  // caption bar inside it above the content; the close box at the caption's right.
  static constexpr int kFloatingEdge = 3;
  static constexpr int kCaptionHeight = 13;
  static constexpr int kCloseBoxSize = 11;

  enum class TState { Docked, Floating, Closed, Loose };

  ~TDockableBar() override;

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  // Docked in a dock, floating in a window of its own, closed for good, or none of these
  // (never docked yet, or taken out of its dock by RemoveBar).
  TState State() const;

  // The dock the bar is docked in, or nullptr.
  TDock97* DockedTo() const;
  // The dock the bar was docked in last (it docks there again), or nullptr.
  TDock97* HomeDock() const { return home_; }

  // The bar's outer size when docked: its content and the docked frame round it.
  QSize DockedSize() const;
  // Its outer size when floating: its floating content and the floating frame round it.
  QSize FloatingSize() const;
  // The frame round the content as the bar is now.
  QMargins FrameMargins() const;
  // Where the content lies in the bar as it is now.
  QRect ContentRect() const;
  // Floating: the caption bar and its close box, in the bar's coordinates.
  QRect CaptionRect() const;
  // Docked: the grip, along the bar's left inside the frame, in the bar's coordinates.
  QRect GripRect() const;
  QRect CloseBoxRect() const;

  // The size of what the bar holds, docked.
  virtual QSize ContentSize() const = 0;
  // The same floating; the docked size unless the bar keeps another.
  virtual QSize FloatingContentSize() const { return ContentSize(); }

  // Makes the bar a floating window with its top left at topLeft (global coordinates), or as
  // near to it as lies wholly on the screen that holds the mouse pointer, taking it out of
  // its dock. Nothing happens to a closed bar.
  void Float(const QPoint& topLeft);
  // Docks the bar again in the row and at the position it had last in its home dock.
  // Nothing happens when it has no home dock or is closed.
  void DockAgain();
  // Closes the bar: it hides for the rest of the run.
  void CloseForGood();

  // The outline shown while the bar is dragged (a top-level rubber band), or nullptr before
  // the first drag.
  const QWidget* Outline() const { return drag_.Outline(); }
  bool Dragging() const { return drag_.Dragging(); }

 protected:
  TDockableBar(const QString& caption, QWidget* parent);

  // Places the content within ContentRect().
  virtual void ArrangeContent() = 0;
  // Takes new content sizes: resizes the bar, places its content, and has its dock arrange
  // its rows again. A derived bar's constructor calls it once it can tell its size.
  void ContentSizeChanged();

  // The edges a floating bar is resized by: none unless the derived bar says so.
  virtual Qt::Edges ResizableEdges() const { return {}; }
  // Whether its corners resize it too: a press on an edge within 12 pixels of a corner takes
  // both edges there. Without, a press in the corner itself takes the left or right edge.
  virtual bool ResizesByCorners() const { return false; }
  // Takes as much of `wanted` as floating content size as the bar can, `edges` being the
  // edges dragged; the bar calls ContentSizeChanged() itself.
  virtual void ResizeFloating(const QSize& wanted, Qt::Edges edges) {
    (void)wanted;
    (void)edges;
  }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Where a drag would end with the outline's top left at topLeft (global): the dock's
  // coordinates of the drop, or false when the bar would float.
  bool DropTarget(const QPoint& topLeft, bool keepFloating, TDock97*& dock, DockDrop& drop) const;
  // Where the bar floats when asked for at topLeft with the pointer at `pointer`.
  QPoint FloatingPlace(const QPoint& topLeft, const QPoint& pointer) const;
  void FloatAt(const QPoint& topLeft, const QPoint& pointer);
  // Docks the bar in dock as drop says.
  void DockIn(TDock97* dock, const DockDrop& drop);
  // The outline of a drag dropped with the bar's top left at topLeft (global): the docked
  // bar where it would dock, the floating bar where it would float.
  QRect OutlineAt(const QPoint& topLeft, const QPoint& pointer, bool keepFloating) const;
  // Ends a drag, a resize or a press on the close box under way.
  void EndDrag();
  // Gives the keyboard to the owner when the bar, floating, holds it.
  void HandKeyboardToOwner(QWidget* owner, bool hadKeyboard);
  // The edges a press at `at` resizes a floating bar by.
  Qt::Edges EdgesAt(const QPoint& at) const;
  void PaintDocked(QPainter& painter);
  void PaintFloating(QPainter& painter);

  QString caption_;
  bool floating_ = false;
  bool closed_ = false;
  // Where the bar was docked last, and where it floated last.
  QPointer<TDock97> home_;
  int homeRow_ = 0;
  int homePosition_ = 0;
  bool hasFloated_ = false;
  QPoint floatingAt_;

  // The left button pressed on a floating bar's close box: released there, it closes the
  // bar.
  bool closePressed_ = false;
  DockableBarDrag drag_;
  BarResizeHandler resize_;
  // A floating bar goes and comes back with the application and its owner, the window it
  // floats above.
  BarAppVisibility appVisibility_;
};

}  // namespace vcl
