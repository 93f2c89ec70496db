/*
 * Keeps the buttons in items_ in the order they were added and works out both content sizes from
 * their current widths and heights, storing only the floating row limit. Adding, removing or
 * resizing a button, or changing that limit, ends in ContentSizeChanged. The floating size and the
 * floating positions come from the same FlowButtons call with the same arguments, so they agree.
 */
#include "vcl/qt/dock/TToolbar97.h"

#include <QChildEvent>
#include <algorithm>

#include "vcl/qt/dock/TToolbarButton97.h"

namespace vcl {

TToolbar97::TToolbar97(const QString& caption, QWidget* parent) : TDockableBar(caption, parent) {
  ContentSizeChanged();
}

void TToolbar97::AddButton(TToolbarButton97* button) {
  if (button == nullptr) return;
  // A button taken from another toolbar leaves that one's row through its childEvent.
  if (button->parentWidget() != this) button->setParent(this);
  const bool known = std::any_of(items_.begin(), items_.end(),
                                 [button](const Item& item) { return item.button == button; });
  if (!known) items_.push_back(Item{button, button});
  // setParent hides a widget, so a button moved here has to be shown again.
  button->show();
  ArrangeButtons();
}

std::vector<TToolbarButton97*> TToolbar97::Buttons() const {
  std::vector<TToolbarButton97*> buttons;
  buttons.reserve(items_.size());
  for (const Item& item : items_) buttons.push_back(item.button);
  return buttons;
}

void TToolbar97::ArrangeButtons() { ContentSizeChanged(); }

QSize TToolbar97::ContentSize() const {
  int width = 0;
  int height = 0;
  for (const Item& item : items_) {
    width += item.button->width();
    height = std::max(height, item.button->height());
  }
  return QSize(width, height);
}

std::vector<BoxSize> TToolbar97::ButtonSizes() const {
  std::vector<BoxSize> sizes;
  sizes.reserve(items_.size());
  for (const Item& item : items_) {
    sizes.push_back(BoxSize{item.button->width(), item.button->height()});
  }
  return sizes;
}

int TToolbar97::FloatingButtonsPerRow() const {
  const int all = std::max(static_cast<int>(items_.size()), 1);
  // A stored limit of 5 with 3 buttons counts as 3, but the 5 is kept and applies again once there
  // are 5 buttons. An empty toolbar gives 1, never 0.
  return floatingPerRow_ == 0 ? all : std::min(floatingPerRow_, all);
}

QSize TToolbar97::FloatingContentSize() const {
  const ButtonFlow flow = FlowButtons(ButtonSizes(), FloatingButtonsPerRow());
  return QSize(flow.size.width, flow.size.height);
}

void TToolbar97::ResizeFloating(const QSize& wanted, Qt::Edges edges) {
  const int perRow = (edges & (Qt::LeftEdge | Qt::RightEdge))
                         ? ButtonsPerRowFor(ButtonSizes(), wanted.width())
                         : ButtonsPerRowForHeight(ButtonSizes(), wanted.height());
  // Compared with the clamped count, not the stored one, so a drag that leaves the rows unchanged
  // keeps the stored limit too.
  if (perRow == FloatingButtonsPerRow()) return;
  floatingPerRow_ = perRow;
  ContentSizeChanged();
}

void TToolbar97::ArrangeContent() {
  const QRect content = ContentRect();
  if (State() == TState::Floating) {
    const ButtonFlow flow = FlowButtons(ButtonSizes(), FloatingButtonsPerRow());
    for (std::size_t i = 0; i < items_.size(); ++i) {
      items_[i].button->move(content.left() + flow.points[i].x, content.top() + flow.points[i].y);
    }
    return;
  }
  int x = content.left();
  for (const Item& item : items_) {
    // Lower buttons stand in the middle of the row's height.
    const int y = content.top() + (content.height() - item.button->height()) / 2;
    item.button->move(x, y);
    x += item.button->width();
  }
}

void TToolbar97::childEvent(QChildEvent* event) {
  TDockableBar::childEvent(event);
  // The button may be half destroyed: only its address is compared.
  if (event->type() != QEvent::ChildRemoved) return;
  const QObject* child = event->child();
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [child](const Item& item) { return item.object == child; });
  // Child objects that were never added as buttons end here, without a new layout.
  if (it == items_.end()) return;
  items_.erase(it);
  ArrangeButtons();
}

}  // namespace vcl
