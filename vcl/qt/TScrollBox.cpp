#include "vcl/qt/TScrollBox.h"

namespace vcl {

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
  // A 2-pixel sunken edge, as a single border looks on the classic desktop.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setLineWidth(2);
}

void TScrollBox::Fill(QWidget* child) {
  setWidgetResizable(true);
  setWidget(child);
}

}  // namespace vcl
