/*
 * Adds one child after a bar's own widgets, the close box, which is drawn by the bar and so
 * unknown to QAccessibleWidget. Counting, indexing and hit testing all ask CloseBox(), which gives
 * nullptr unless the bar floats, so they agree on whether that child exists.
 */
#include "vcl/qt/dock/BarAccessible.h"

#include "vcl/qt/dock/CloseBoxAccessible.h"
#include "vcl/qt/dock/TDockableBar.h"

namespace vcl {

BarAccessible::BarAccessible(TDockableBar* bar, QAccessible::Role role)
    : QAccessibleWidget(bar, role) {}

BarAccessible::~BarAccessible() {
  // The accessibility cache owns the registered interface, so it is deleted through its id.
  if (closeBox_ != 0) QAccessible::deleteAccessibleInterface(closeBox_);
}

TDockableBar* BarAccessible::Bar() const { return static_cast<TDockableBar*>(widget()); }

QString BarAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Bar()->Caption();
  return QAccessibleWidget::text(t);
}

QAccessibleInterface* BarAccessible::CloseBox() const {
  if (Bar()->State() != TDockableBar::TState::Floating) return nullptr;
  // Registered once: a bar that docks and floats again gets the same interface back.
  if (closeBox_ == 0) {
    closeBox_ = QAccessible::registerAccessibleInterface(new CloseBoxAccessible(Bar()));
  }
  return QAccessible::accessibleInterface(closeBox_);
}

int BarAccessible::childCount() const {
  return QAccessibleWidget::childCount() + (CloseBox() != nullptr ? 1 : 0);
}

QAccessibleInterface* BarAccessible::child(int index) const {
  const int widgets = QAccessibleWidget::childCount();
  if (index < widgets) return QAccessibleWidget::child(index);
  // With three child widgets, index 3 is the close box.
  return index == widgets ? CloseBox() : nullptr;
}

int BarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child != nullptr && child == CloseBox()) return QAccessibleWidget::childCount();
  return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* BarAccessible::childAt(int x, int y) const {
  QAccessibleInterface* box = CloseBox();
  if (box != nullptr && box->rect().contains(x, y)) return box;
  return QAccessibleWidget::childAt(x, y);
}

}  // namespace vcl
