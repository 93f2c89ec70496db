// A scroll box with a sunken single border: its content either fills it (a text view or
// a pane's content) or scrolls in it (a picture).
#pragma once

#include <QScrollArea>

namespace vcl {

class TScrollBox : public QScrollArea {
  Q_OBJECT
 public:
  explicit TScrollBox(QWidget* parent = nullptr);

  // Puts child in the box to fill its client area.
  void Fill(QWidget* child);
};

}  // namespace vcl
