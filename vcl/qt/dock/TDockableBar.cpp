#include "vcl/qt/dock/TDockableBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRubberBand>
#include <QScreen>
#include <QWindow>

#include "vcl/dock/ScreenFit.h"
#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/dock/DockAccessible.h"
#include "vcl/qt/dock/DrawBox.h"
#include "vcl/qt/dock/TDock97.h"

namespace vcl {

namespace {

// How far from a floating bar's corner a press on its edge takes the edge round the corner
// too.
constexpr int kCornerReach = 12;

Qt::CursorShape CursorFor(Qt::Edges edges) {
  const bool horizontal = (edges & (Qt::LeftEdge | Qt::RightEdge)) != 0;
  const bool vertical = (edges & (Qt::TopEdge | Qt::BottomEdge)) != 0;
  if (horizontal && vertical) {
    const bool falling =
        edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  if (vertical) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

}  // namespace

TDockableBar::TDockableBar(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  InstallAccessibleFactory(DescribeDockWidget);
  setWindowTitle(caption_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Floating too, the bar and its buttons keep the font and colours of the window.
  setAttribute(Qt::WA_WindowPropagation);
  if (qGuiApp != nullptr) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnApplicationState(state); });
  }
}

TDockableBar::~TDockableBar() = default;

void TDockableBar::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  setWindowTitle(caption_);
  update();
}

TDockableBar::TState TDockableBar::State() const {
  if (closed_) return TState::Closed;
  if (floating_) return TState::Floating;
  if (DockedTo() != nullptr) return TState::Docked;
  return TState::Loose;
}

TDock97* TDockableBar::DockedTo() const {
  auto* dock = qobject_cast<TDock97*>(parentWidget());
  return dock != nullptr && dock->BarRow(this) >= 0 ? dock : nullptr;
}

QMargins TDockableBar::FrameMargins() const {
  if (floating_) {
    return QMargins(kFloatingEdge, kFloatingEdge + kCaptionHeight, kFloatingEdge, kFloatingEdge);
  }
  return QMargins(kFrameWidth + kGripWidth, kFrameWidth, kFrameWidth, kFrameWidth);
}

QSize TDockableBar::DockedSize() const {
  return ContentSize().grownBy(
      QMargins(kFrameWidth + kGripWidth, kFrameWidth, kFrameWidth, kFrameWidth));
}

QSize TDockableBar::FloatingSize() const {
  return FloatingContentSize().grownBy(
      QMargins(kFloatingEdge, kFloatingEdge + kCaptionHeight, kFloatingEdge, kFloatingEdge));
}

QRect TDockableBar::ContentRect() const { return rect().marginsRemoved(FrameMargins()); }

QRect TDockableBar::CaptionRect() const {
  if (!floating_) return {};
  return QRect(kFloatingEdge, kFloatingEdge, width() - 2 * kFloatingEdge, kCaptionHeight);
}

QRect TDockableBar::CloseBoxRect() const {
  if (!floating_) return {};
  const QRect caption = CaptionRect();
  return QRect(caption.right() - kCloseBoxSize,
               caption.top() + (kCaptionHeight - kCloseBoxSize) / 2, kCloseBoxSize, kCloseBoxSize);
}

const QWidget* TDockableBar::Outline() const { return outline_.get(); }

void TDockableBar::ContentSizeChanged() {
  setFixedSize(floating_ ? FloatingSize() : DockedSize());
  ArrangeContent();
  if (TDock97* dock = DockedTo()) dock->ArrangeBars();
}

void TDockableBar::Float(const QPoint& topLeft) { FloatAt(topLeft, QCursor::pos()); }

void TDockableBar::FloatAt(const QPoint& topLeft, const QPoint& pointer) {
  if (closed_) return;
  EndDrag();
  QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (TDock97* dock = DockedTo()) {
    home_ = dock;
    homeRow_ = dock->BarRow(this);
    homePosition_ = dock->BarPosition(this);
    dock->RemoveBar(this);
  }
  if (!floating_) {
    floating_ = true;
    // A tool window of the dock's window: above it, and no taskbar entry of its own. It
    // draws its own caption and edges.
    setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    setMouseTracking(true);
    ContentSizeChanged();
    Watch(owner);
  }
  hasFloated_ = true;
  floatingAt_ = FloatingPlace(topLeft, pointer);
  move(floatingAt_);
  FollowOwner();
  update();
}

QPoint TDockableBar::FloatingPlace(const QPoint& topLeft, const QPoint& pointer) const {
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  if (screen == nullptr) screen = QGuiApplication::screenAt(topLeft);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return topLeft;
  // The part of the screen the desktop leaves to windows.
  const QRect area = screen->availableGeometry();
  const QSize size = FloatingSize();
  const BoxRect placed =
      PlaceOnScreen(BoxRect{topLeft.x(), topLeft.y(), size.width(), size.height()},
                    BoxRect{area.x(), area.y(), area.width(), area.height()});
  return QPoint(placed.x, placed.y);
}

void TDockableBar::DockAgain() {
  if (closed_ || home_ == nullptr) return;
  DockIn(home_, DockDrop{DockDrop::Kind::JoinRow, static_cast<std::size_t>(std::max(homeRow_, 0)),
                         homePosition_});
}

void TDockableBar::DockIn(TDock97* dock, const DockDrop& drop) {
  // Before its window goes: once the window is gone, the keyboard would be nowhere.
  HandKeyboardToOwner(dock->window(), floating_ && QApplication::activeWindow() == this);
  const int row = static_cast<int>(drop.row);
  if (drop.kind == DockDrop::Kind::NewRow) {
    dock->InsertBarInNewRow(this, row, drop.position);
  } else {
    dock->InsertBar(this, row, drop.position);
  }
  home_ = dock;
}

void TDockableBar::CloseForGood() {
  EndDrag();
  if (floating_) HandKeyboardToOwner(parentWidget(), QApplication::activeWindow() == this);
  closed_ = true;
  Watch(nullptr);
  if (TDock97* dock = DockedTo()) dock->RemoveBar(this);
  hide();
}

void TDockableBar::HandKeyboardToOwner(QWidget* owner, bool hadKeyboard) {
  // The application would be left without an active window, and the desktop would take it
  // for inactive. Asked of its window itself: the owner of an active tool window counts as
  // active already, and activateWindow() would do nothing.
  if (!hadKeyboard || owner == nullptr || !owner->isVisible() || owner->isMinimized()) return;
  if (QWindow* window = owner->window()->windowHandle()) window->requestActivate();
}

void TDockableBar::closeEvent(QCloseEvent* event) {
  // Only a floating bar is a window the desktop can close; closed, it is closed for good,
  // as by its close box. Merely hidden, it would come back with its owner.
  if (floating_ && !closed_) CloseForGood();
  QWidget::closeEvent(event);
}

bool TDockableBar::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Put in a dock (by its InsertBar), a floating bar is docked: the docked frame again.
  if (event->type() == QEvent::ParentChange && floating_ && !isWindow()) {
    floating_ = false;
    Watch(nullptr);
    setMouseTracking(false);
    unsetCursor();
    setFixedSize(DockedSize());
    ArrangeContent();
    update();
  }
  return handled;
}

bool TDockableBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && event->type() == QEvent::WindowStateChange) FollowOwner();
  return QWidget::eventFilter(watched, event);
}

void TDockableBar::Watch(QWidget* owner) {
  if (watched_ == owner) return;
  if (watched_ != nullptr) watched_->removeEventFilter(this);
  watched_ = owner;
  if (watched_ != nullptr) watched_->installEventFilter(this);
}

void TDockableBar::OnApplicationState(Qt::ApplicationState state) {
  applicationActive_ = state == Qt::ApplicationActive;
  FollowOwner();
}

void TDockableBar::FollowOwner() {
  if (!floating_ || closed_) return;
  const bool ownerMinimised = watched_ != nullptr && watched_->isMinimized();
  if (!applicationActive_ || ownerMinimised) {
    EndDrag();
    hide();
    return;
  }
  if (!isHidden()) return;
  // The desktop minimises a tool window with its owner. Shown minimised again, it would be
  // taken as minimised on purpose, and its owner with it: it comes back as a normal window.
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
}

bool TDockableBar::DropTarget(const QPoint& topLeft, bool keepFloating, TDock97*& dock,
                              DockDrop& drop) const {
  if (keepFloating) return false;
  dock = DockedTo() != nullptr ? DockedTo() : home_.data();
  if (dock == nullptr || !dock->isVisible()) return false;
  const QPoint at = dock->mapFromGlobal(topLeft);
  const QSize size = DockedSize();
  const std::optional<DockDrop> found =
      dock->Layout().DropOutline(at.x(), at.y(), size.width(), size.height());
  if (!found) return false;
  drop = *found;
  return true;
}

void TDockableBar::ShowOutline(const QPoint& topLeft, const QPoint& pointer, bool keepFloating) {
  if (!outline_) outline_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
  TDock97* dock = nullptr;
  DockDrop drop;
  // The outline has the size and place the bar takes where it would be dropped.
  if (DropTarget(topLeft, keepFloating, dock, drop)) {
    outline_->setGeometry(QRect(topLeft, DockedSize()));
  } else {
    outline_->setGeometry(QRect(FloatingPlace(topLeft, pointer), FloatingSize()));
  }
  outline_->show();
  outline_->raise();
}

void TDockableBar::EndDrag() {
  if (drag_ == DragKind::Moving) {
    if (outline_) outline_->hide();
    releaseKeyboard();
  }
  drag_ = DragKind::None;
}

void TDockableBar::PlaceFloating(const QRect& placed) {
  move(placed.topLeft());
  // Qt asks the window system only for what differs from its records, and a resize keeps
  // the place the window's own record gives, which news from the window manager about an
  // earlier step may have put back: the window is asked for its whole place and size.
  if (QWindow* window = windowHandle()) window->setGeometry(placed);
}

Qt::Edges TDockableBar::EdgesAt(const QPoint& at) const {
  if (!floating_) return {};
  constexpr Qt::Edges kSides = Qt::LeftEdge | Qt::RightEdge;
  constexpr Qt::Edges kEnds = Qt::TopEdge | Qt::BottomEdge;
  Qt::Edges edges;
  if (at.x() < kFloatingEdge) edges |= Qt::LeftEdge;
  if (at.x() >= width() - kFloatingEdge) edges |= Qt::RightEdge;
  if (at.y() < kFloatingEdge) edges |= Qt::TopEdge;
  if (at.y() >= height() - kFloatingEdge) edges |= Qt::BottomEdge;
  if (ResizesByCorners()) {
    // Near a corner along either edge: both edges.
    if (edges & kSides) {
      if (at.y() < kCornerReach) edges |= Qt::TopEdge;
      if (at.y() >= height() - kCornerReach) edges |= Qt::BottomEdge;
    }
    if (edges & kEnds) {
      if (at.x() < kCornerReach) edges |= Qt::LeftEdge;
      if (at.x() >= width() - kCornerReach) edges |= Qt::RightEdge;
    }
  } else if ((edges & kSides) && (edges & kEnds)) {
    // The corner itself: the left or right edge.
    edges &= kSides;
  }
  return edges & ResizableEdges();
}

void TDockableBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || drag_ != DragKind::None) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  pressGlobal_ = event->globalPosition().toPoint();
  grabOffset_ = at;
  if (floating_ && CloseBoxRect().contains(at)) {
    drag_ = DragKind::Closing;
  } else if (const Qt::Edges edges = EdgesAt(at); edges != Qt::Edges{}) {
    drag_ = DragKind::Resizing;
    resizeEdges_ = edges;
    // Where the window stands, from the X server's own numbers in the press. Qt's records of
    // it may be stale: the window manager places a bar that has just floated and need not
    // tell Qt where, which then takes it to stand at the screen's top left. Qt resizes the
    // window where its records say it stands: they are put right first.
    resizeStart_ = QRect((event->globalPosition() - event->position()).toPoint(), FloatingSize());
    PlaceFloating(resizeStart_);
  } else {
    // The grip, the frame, a floating bar's caption: the bar is dragged.
    drag_ = DragKind::Pressed;
  }
  event->accept();
}

void TDockableBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  const bool keepFloating = (event->modifiers() & Qt::ControlModifier) != 0;
  switch (drag_) {
    case DragKind::None:
      if (floating_) setCursor(CursorFor(EdgesAt(event->position().toPoint())));
      break;
    case DragKind::Pressed:
      if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance()) break;
      drag_ = DragKind::Moving;
      // Esc ends the drag wherever the keyboard is.
      grabKeyboard();
      ShowOutline(global - grabOffset_, global, keepFloating);
      break;
    case DragKind::Moving:
      ShowOutline(global - grabOffset_, global, keepFloating);
      break;
    case DragKind::Resizing: {
      const QPoint delta = global - pressGlobal_;
      QRect wanted = resizeStart_;
      if (resizeEdges_ & Qt::LeftEdge) wanted.setLeft(wanted.left() + delta.x());
      if (resizeEdges_ & Qt::RightEdge) wanted.setRight(wanted.right() + delta.x());
      if (resizeEdges_ & Qt::TopEdge) wanted.setTop(wanted.top() + delta.y());
      if (resizeEdges_ & Qt::BottomEdge) wanted.setBottom(wanted.bottom() + delta.y());
      ResizeFloating(wanted.size().shrunkBy(FrameMargins()), resizeEdges_);
      // The edges not dragged stay where they were. The bar's new size is its own: Qt's
      // records of the window's lag behind while the window manager catches up with the mouse.
      QRect placed(resizeStart_.topLeft(), FloatingSize());
      if (resizeEdges_ & Qt::LeftEdge) placed.moveRight(resizeStart_.right());
      if (resizeEdges_ & Qt::TopEdge) placed.moveBottom(resizeStart_.bottom());
      PlaceFloating(placed);
      floatingAt_ = placed.topLeft();
      break;
    }
    case DragKind::Closing:
    case DragKind::Cancelled:
      break;
  }
  event->accept();
}

void TDockableBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const DragKind kind = drag_;
  const QPoint at = event->position().toPoint();
  EndDrag();
  event->accept();
  if (kind == DragKind::Closing && CloseBoxRect().contains(at)) {
    CloseForGood();
  } else if (kind == DragKind::Moving) {
    const QPoint pointer = event->globalPosition().toPoint();
    const QPoint topLeft = pointer - grabOffset_;
    const bool keepFloating = (event->modifiers() & Qt::ControlModifier) != 0;
    TDock97* dock = nullptr;
    DockDrop drop;
    // Last: docking or floating may take the bar to another window.
    if (DropTarget(topLeft, keepFloating, dock, drop)) {
      DockIn(dock, drop);
    } else {
      FloatAt(topLeft, pointer);
    }
  }
}

void TDockableBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  EndDrag();
  event->accept();
  if (!floating_) {
    FloatAt(hasFloated_ ? floatingAt_ : mapToGlobal(QPoint(0, 0)),
            event->globalPosition().toPoint());
  } else if (CaptionRect().contains(at) && !CloseBoxRect().contains(at)) {
    DockAgain();
  }
}

void TDockableBar::keyPressEvent(QKeyEvent* event) {
  if (drag_ == DragKind::Moving && event->key() == Qt::Key_Escape) {
    // The bar stays where it was; the rest of the mouse's press does nothing.
    EndDrag();
    drag_ = DragKind::Cancelled;
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TDockableBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeContent();
}

void TDockableBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (floating_) {
    PaintFloating(painter);
  } else {
    PaintDocked(painter);
  }
}

void TDockableBar::PaintDocked(QPainter& painter) {
  const QPalette& pal = palette();
  // The raised edge: the outer box light and dark shadow, the inner one highlight and
  // shadow.
  const QRect outer = rect();
  DrawBox(painter, outer, pal.midlight().color(), pal.shadow().color());
  DrawBox(painter, outer.adjusted(1, 1, -1, -1), pal.light().color(), pal.dark().color());

  // The grip: two raised lines, each three pixels wide, one line in from the frame.
  const int top = kFrameWidth + 1;
  const int height = outer.height() - 2 * (kFrameWidth + 1);
  for (int line = 0; line < 2; ++line) {
    const QRect bar(kFrameWidth + 1 + 3 * line, top, 3, height);
    DrawBox(painter, bar, pal.light().color(), pal.dark().color());
  }
}

void TDockableBar::PaintFloating(QPainter& painter) {
  const QPalette& pal = palette();
  const QRect outer = rect();
  DrawBox(painter, outer, pal.midlight().color(), pal.shadow().color());
  DrawBox(painter, outer.adjusted(1, 1, -1, -1), pal.light().color(), pal.dark().color());

  // The caption bar: the caption in the selection's colours, the close box at its right.
  const QRect caption = CaptionRect();
  painter.fillRect(caption, pal.highlight());
  QFont small = font();
  small.setPixelSize(kCaptionHeight - 3);
  small.setBold(true);
  painter.setFont(small);
  painter.setPen(pal.highlightedText().color());
  const QRect text = caption.adjusted(2, 0, -(kCloseBoxSize + 3), 0);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   painter.fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));

  const QRect box = CloseBoxRect();
  painter.fillRect(box, pal.button());
  DrawBox(painter, box, pal.light().color(), pal.shadow().color());
  painter.setPen(pal.buttonText().color());
  const QRect cross = box.adjusted(3, 3, -4, -4);
  painter.drawLine(cross.topLeft(), cross.bottomRight());
  painter.drawLine(cross.topRight(), cross.bottomLeft());
}

}  // namespace vcl
