// What a screen reader learns of the platform's widgets (Qt's accessibility, which the
// desktop reads through AT-SPI): a role for each kind (the form a window, the dock a
// grouping, the toolbar a tool bar, a tool window a pane, the image view a graphic), and a
// name. Bars are named by their captions, the dock "Dock", a scroll bar by its direction,
// the image view's description gives its picture's size or says it is empty. The program
// names its own views. A floating bar's close box is a button of the bar that a screen
// reader can press.
//
// Each kind of widget describes itself: it installs a factory for its own kind with
// QAccessible::installFactory when one is made (Qt keeps each factory once, and forgets
// them all with the application), and the factory answers for that kind only.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

class QAbstractScrollArea;

namespace vcl {

// A factory that describes every widget of kind T as a plain widget of the given role.
template <class T, QAccessible::Role role>
QAccessibleInterface* DescribeAs(const QString&, QObject* object) {
  auto* widget = qobject_cast<T*>(object);
  return widget != nullptr ? new QAccessibleWidget(widget, role) : nullptr;
}

// Names the scroll bars of area "Horizontal" and "Vertical".
void NameScrollBars(QAbstractScrollArea& area);

}  // namespace vcl
