// A pane: a dockable bar around a client area of a given size, which its content goes in.
// Docked it is the client area, the frame and the grip (a 307 x 236 client area makes it
// 320 x 240). Floating it keeps a client size of its own, at first the docked one, which its
// edges and corners resize down to kMinFloatingClient; docked again it has its docked size.
#pragma once

#include <QSize>
#include <QString>

#include "vcl/qt/dock/TDockableBar.h"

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

  // The smallest client area a floating pane is resized to.
  static constexpr QSize kMinFloatingClient{32, 32};
  QSize FloatingClientSize() const { return floatingClientSize_; }

  QSize ContentSize() const override { return clientSize_; }
  QSize FloatingContentSize() const override { return floatingClientSize_; }

 protected:
  void ArrangeContent() override;
  Qt::Edges ResizableEdges() const override {
    return Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;
  }
  bool ResizesByCorners() const override { return true; }
  void ResizeFloating(const QSize& wanted, Qt::Edges edges) override;

 private:
  QSize clientSize_;
  QSize floatingClientSize_;
  QWidget* client_;
};

}  // namespace vcl
