/*
 * Describes a button that has no widget behind it by asking the bar, held in a QPointer that turns
 * null when the bar is destroyed. Geometry, visibility and the press depend on isValid(), which
 * also requires the bar to float; parent, window and description need just the bar.
 */
#include "vcl/qt/dock/CloseBoxAccessible.h"

#include <QWindow>

#include "vcl/qt/dock/TDockableBar.h"

namespace vcl {

CloseBoxAccessible::CloseBoxAccessible(TDockableBar* bar) : bar_(bar) {}

bool CloseBoxAccessible::isValid() const {
  return bar_ != nullptr && bar_->State() == TDockableBar::TState::Floating;
}

QWindow* CloseBoxAccessible::window() const {
  return bar_ != nullptr ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CloseBoxAccessible::parent() const {
  return bar_ != nullptr ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
}

QString CloseBoxAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name:
      return QStringLiteral("Close");
    case QAccessible::Description:
      return bar_ != nullptr ? QStringLiteral("Closes %1 until the program is started again")
                                   .arg(bar_->Caption())
                             : QString();
    default:
      return {};
  }
}

QRect CloseBoxAccessible::rect() const {
  if (!isValid()) return {};
  const QRect box = bar_->CloseBoxRect();
  // Accessible rectangles are in screen coordinates, so the corner is mapped and the size kept.
  return QRect(bar_->mapToGlobal(box.topLeft()), box.size());
}

QAccessible::State CloseBoxAccessible::state() const {
  QAccessible::State state;
  // A floating bar that is hidden still has a valid box, reported as invisible.
  state.invisible = !isValid() || !bar_->isVisible();
  state.offscreen = state.invisible;
  return state;
}

void* CloseBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList CloseBoxAccessible::actionNames() const { return {pressAction()}; }

void CloseBoxAccessible::doAction(const QString& actionName) {
  // Checked at the press itself, since the bar may have docked after a client obtained this
  // interface.
  if (actionName == pressAction() && isValid()) bar_->CloseForGood();
}

}  // namespace vcl
