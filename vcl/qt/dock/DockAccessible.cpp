/*
 * Picks the description by the object's class: both kinds of bar share BarAccessible and differ in
 * role alone, and an object that is neither is passed on to DescribeAs for the dock.
 */
#include "vcl/qt/dock/DockAccessible.h"

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/dock/BarAccessible.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"

namespace vcl {

QAccessibleInterface* DescribeDockWidget(const QString& className, QObject* object) {
  if (auto* toolbar = qobject_cast<TToolbar97*>(object)) {
    return new BarAccessible(toolbar, QAccessible::ToolBar);
  }
  if (auto* pane = qobject_cast<TToolWindow97*>(object)) {
    return new BarAccessible(pane, QAccessible::Pane);
  }
  return DescribeAs<TDock97, QAccessible::Grouping>(className, object);
}

}  // namespace vcl
