#include "vcl/qt/TScrollBox.h"

namespace vcl {

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
  // A 2-pixel sunken edge, as a single border looks on the classic desktop.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setLineWidth(2);
  // Not a stop of Tab: what it holds is, where that takes the keyboard.
  setFocusPolicy(Qt::NoFocus);
}

void TScrollBox::Fill(QWidget* child) {
  setWidgetResizable(true);
  setWidget(child);
}

}  // namespace vcl
