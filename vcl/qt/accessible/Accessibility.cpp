#include "vcl/qt/accessible/Accessibility.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QScrollBar>

namespace vcl {

void InstallAccessibleFactory(QAccessible::InterfaceFactory factory) {
  // Widgets are made on the window's thread only.
  static QList<QAccessible::InterfaceFactory> installed;
  if (installed.contains(factory)) return;
  installed.append(factory);
  QAccessible::installFactory(factory);
}

void NameScrollBars(QAbstractScrollArea& area) {
  area.horizontalScrollBar()->setAccessibleName(QStringLiteral("Horizontal"));
  area.verticalScrollBar()->setAccessibleName(QStringLiteral("Vertical"));
}

}  // namespace vcl
