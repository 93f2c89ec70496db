// A pane: a dockable bar around a client area of a given size, which its content goes in.
// Docked it is the client area, the frame and the grip (a 307 x 236 client area makes it
// 320 x 240).
#pragma once

#include <QSize>
#include <QString>

#include "vcl/qt/TDockableBar.h"

namespace vcl {

class TToolWindow97 : public TDockableBar {
  Q_OBJECT
 public:
  TToolWindow97(const QString& caption, const QSize& clientSize, QWidget* parent = nullptr);

  // The widget filling the client area: the pane's content goes in it (its own layout, or
  // children it places itself).
  QWidget* Client() const { return client_; }
  QSize ClientSize() const { return clientSize_; }
  void SetClientSize(const QSize& size);

  QSize ContentSize() const override { return clientSize_; }

 protected:
  void ArrangeContent() override;

 private:
  QSize clientSize_;
  QWidget* client_;
};

}  // namespace vcl
