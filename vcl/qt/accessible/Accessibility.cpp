/*
 * Gives a scroll area's two bars fixed English names, by which a screen reader tells them apart.
 */
#include "vcl/qt/accessible/Accessibility.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace vcl {

void NameScrollBars(QAbstractScrollArea& area) {
  area.horizontalScrollBar()->setAccessibleName(QStringLiteral("Horizontal"));
  area.verticalScrollBar()->setAccessibleName(QStringLiteral("Vertical"));
}

}  // namespace vcl
