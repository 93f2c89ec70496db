/*
 * Tells Qt's accessibility which roles the platform's widgets have. InstallAccessibility registers
 * Describe as a factory; Qt then calls it when it needs an object's interface, and it tries the
 * widget kinds in turn until one matches. NameScrollBars works apart from this, setting names on
 * the scroll bars themselves.
 */
#include "vcl/qt/Accessibility.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

#include "vcl/qt/BarAccessible.h"
#include "vcl/qt/TDock97.h"
#include "vcl/qt/TForm.h"
#include "vcl/qt/TImage.h"
#include "vcl/qt/TToolWindow97.h"
#include "vcl/qt/TToolbar97.h"

namespace vcl {

namespace {

// Qt asks this for every object a screen reader reaches, before its own kinds; nullptr
// leaves the object to Qt.
QAccessibleInterface* Describe(const QString&, QObject* object) {
  // The widget check is what makes the static_cast below valid.
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (auto* toolbar = qobject_cast<TToolbar97*>(object)) {
    return new BarAccessible(toolbar, QAccessible::ToolBar);
  }
  if (auto* pane = qobject_cast<TToolWindow97*>(object)) {
    return new BarAccessible(pane, QAccessible::Pane);
  }
  if (qobject_cast<TForm*>(object) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (qobject_cast<TDock97*>(object) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Grouping);
  }
  if (qobject_cast<TImage*>(object) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The initializer runs on the first call only, so repeated calls register nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(Describe);
    return true;
  }();
  (void)installed;
}

// Names the bars the area has now; a scroll bar set later does not inherit the name.
void NameScrollBars(QAbstractScrollArea& area) {
  area.horizontalScrollBar()->setAccessibleName(QStringLiteral("Horizontal"));
  area.verticalScrollBar()->setAccessibleName(QStringLiteral("Vertical"));
}

}  // namespace vcl
