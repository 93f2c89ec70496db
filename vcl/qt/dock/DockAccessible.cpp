#include "vcl/qt/dock/DockAccessible.h"

#include <QAccessibleWidget>

#include "vcl/qt/dock/BarAccessible.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"

namespace vcl {

QAccessibleInterface* DescribeDockWidget(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (auto* toolbar = qobject_cast<TToolbar97*>(object)) {
    return new BarAccessible(toolbar, QAccessible::ToolBar);
  }
  if (auto* pane = qobject_cast<TToolWindow97*>(object)) {
    return new BarAccessible(pane, QAccessible::Pane);
  }
  if (auto* dock = qobject_cast<TDock97*>(object)) {
    return new QAccessibleWidget(dock, QAccessible::Grouping);
  }
  return nullptr;
}

}  // namespace vcl
