// A scroll box with a sunken single border: its content either fills it and never scrolls
// (a text view or a pane's content, Fill), or scrolls in it (a picture, setWidget).
#pragma once

#include <QPointer>
#include <QScrollArea>

namespace vcl {

class TScrollBox : public QScrollArea {
  Q_OBJECT
 public:
  explicit TScrollBox(QWidget* parent = nullptr);

  // Puts child in the box to fill its client area, however small, at every size of the box;
  // the box then has nothing to scroll and shows no scroll bars of its own.
  void Fill(QWidget* child);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  QPointer<QWidget> filling_;
};

}  // namespace vcl
