// How the dock and its bars describe themselves to a screen reader: the dock a grouping,
// the toolbar a tool bar, a tool window a pane (see BarAccessible).
#pragma once

#include <QAccessible>
#include <QString>

class QObject;

namespace vcl {

// A QAccessible::InterfaceFactory: the interface for a TDock97, TToolbar97 or
// TToolWindow97, nullptr for any other object.
QAccessibleInterface* DescribeDockWidget(const QString& className, QObject* object);

}  // namespace vcl
