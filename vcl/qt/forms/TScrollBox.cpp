#include "vcl/qt/forms/TScrollBox.h"

#include <QEvent>

#include "vcl/qt/accessible/Accessibility.h"

namespace vcl {

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
  // A 2-pixel sunken edge, as a single border looks on the classic desktop.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setLineWidth(2);
  // Not a stop of Tab: what it holds is, where that takes the keyboard.
  setFocusPolicy(Qt::NoFocus);
  NameScrollBars(*this);
}

void TScrollBox::Fill(QWidget* child) {
  // Not the scroll area's widget, which would keep at least the size it asks for and scroll
  // when the box is smaller: the child lies on the box's inside and takes its size.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  filling_ = child;
  child->setParent(viewport());
  child->setGeometry(viewport()->rect());
  child->show();
}

bool TScrollBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize && filling_ != nullptr) {
    filling_->setGeometry(viewport()->rect());
  }
  return QScrollArea::viewportEvent(event);
}

}  // namespace vcl
