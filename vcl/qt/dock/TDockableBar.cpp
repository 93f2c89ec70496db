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
#include <QScreen>
#include <QWindow>
#include <optional>

#include "vcl/dock/ScreenFit.h"
#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/dock/DockAccessible.h"
#include "vcl/qt/dock/DrawBox.h"
#include "vcl/qt/dock/TDock97.h"

namespace vcl {

TDockableBar::TDockableBar(const QString& caption, QWidget* parent)
    : QWidget(parent),
      caption_(caption),
      drag_(*this, [this](const QPoint& topLeft, const QPoint& pointer,
                          bool keepFloating) { return OutlineAt(topLeft, pointer, keepFloating); }),
      resize_(*this, kFloatingEdge,
              [this](const QSize& wanted, Qt::Edges edges) {
                ResizeFloating(wanted.shrunkBy(FrameMargins()), edges);
                return FloatingSize();
              }),
      appVisibility_(*this, [this] { EndDrag(); }) {
  QAccessible::installFactory(DescribeDockWidget);
  setWindowTitle(caption_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Floating too, the bar and its buttons keep the font and colours of the window.
  setAttribute(Qt::WA_WindowPropagation);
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

QRect TDockableBar::GripRect() const {
  if (floating_) return {};
  return QRect(kFrameWidth, kFrameWidth, kGripWidth, height() - 2 * kFrameWidth);
}

QRect TDockableBar::CloseBoxRect() const {
  if (!floating_) return {};
  const QRect caption = CaptionRect();
  return QRect(caption.right() - kCloseBoxSize,
               caption.top() + (kCaptionHeight - kCloseBoxSize) / 2, kCloseBoxSize, kCloseBoxSize);
}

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
    appVisibility_.Watch(owner);
  }
  hasFloated_ = true;
  floatingAt_ = FloatingPlace(topLeft, pointer);
  move(floatingAt_);
  appVisibility_.Follow();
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
  appVisibility_.Watch(nullptr);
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
    appVisibility_.Watch(nullptr);
    setMouseTracking(false);
    unsetCursor();
    setFixedSize(DockedSize());
    ArrangeContent();
    update();
  }
  return handled;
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

QRect TDockableBar::OutlineAt(const QPoint& topLeft, const QPoint& pointer,
                              bool keepFloating) const {
  TDock97* dock = nullptr;
  DockDrop drop;
  // The outline has the size and place the bar takes where it would be dropped.
  if (DropTarget(topLeft, keepFloating, dock, drop)) return QRect(topLeft, DockedSize());
  return QRect(FloatingPlace(topLeft, pointer), FloatingSize());
}

void TDockableBar::EndDrag() {
  drag_.End();
  resize_.End();
  closePressed_ = false;
}

Qt::Edges TDockableBar::EdgesAt(const QPoint& at) const {
  if (!floating_) return {};
  return resize_.EdgesAt(at, ResizableEdges(), ResizesByCorners());
}

void TDockableBar::mousePressEvent(QMouseEvent* event) {
  const bool busy = !drag_.Idle() || resize_.Resizing() || closePressed_;
  if (event->button() != Qt::LeftButton || busy) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  if (floating_ && CloseBoxRect().contains(at)) {
    closePressed_ = true;
  } else if (const Qt::Edges edges = EdgesAt(at); edges != Qt::Edges{}) {
    resize_.Press(*event, edges, FloatingSize());
  } else {
    // The grip, the frame, a floating bar's caption: the bar is dragged.
    drag_.Press(at, event->globalPosition().toPoint());
  }
  event->accept();
}

void TDockableBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (resize_.Resizing()) {
    floatingAt_ = resize_.Move(global).topLeft();
  } else if (!drag_.Idle()) {
    drag_.Move(global, (event->modifiers() & Qt::ControlModifier) != 0);
  } else if (!closePressed_ && floating_) {
    resize_.Hover(EdgesAt(event->position().toPoint()));
  }
  event->accept();
}

void TDockableBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const bool closing = closePressed_;
  const QPoint at = event->position().toPoint();
  const QPoint pointer = event->globalPosition().toPoint();
  const std::optional<QPoint> dropped = drag_.Release(pointer);
  EndDrag();
  event->accept();
  if (closing && CloseBoxRect().contains(at)) {
    CloseForGood();
  } else if (dropped) {
    const bool keepFloating = (event->modifiers() & Qt::ControlModifier) != 0;
    TDock97* dock = nullptr;
    DockDrop drop;
    // Last: docking or floating may take the bar to another window.
    if (DropTarget(*dropped, keepFloating, dock, drop)) {
      DockIn(dock, drop);
    } else {
      FloatAt(*dropped, pointer);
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
  // The bar stays where it was; the rest of the mouse's press does nothing.
  if (event->key() == Qt::Key_Escape && drag_.Cancel()) {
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
