// A toolbar: a dockable bar holding a row of buttons, left to right, end to end. Docked it is
// as wide as the grip, the frame and its buttons together (three 96 x 24 buttons make it
// 301 x 28) and as high as its highest button and the frame. Floating, it lays its buttons
// out in rows (vcl/dock/ButtonFlow.h, FlowButtons): all in one row at first. Its edges resize it,
// not its corners: dragging its left or right edge takes the most buttons a row whose rows
// fit the dragged width (ButtonsPerRowFor), dragging its top or bottom edge the fewest
// buttons a row whose rows fit the dragged height (ButtonsPerRowForHeight).
#pragma once

#include <QSize>
#include <QString>
#include <vector>

#include "vcl/dock/ButtonFlow.h"
#include "vcl/qt/dock/TDockableBar.h"

namespace vcl {

class TToolbarButton97;

class TToolbar97 : public TDockableBar {
  Q_OBJECT
 public:
  explicit TToolbar97(const QString& caption, QWidget* parent = nullptr);

  // Puts button at the right end of the row of buttons; the toolbar becomes its parent. A
  // button added again stays where it is. A button destroyed or given another parent leaves
  // the row.
  void AddButton(TToolbarButton97* button);
  std::vector<TToolbarButton97*> Buttons() const;

  // Places the buttons anew and takes the toolbar's new size; a button calls it when its own
  // size changes.
  void ArrangeButtons();

  // How many buttons a row of the floating toolbar holds.
  int FloatingButtonsPerRow() const;

  QSize ContentSize() const override;
  QSize FloatingContentSize() const override;

 protected:
  void ArrangeContent() override;
  Qt::Edges ResizableEdges() const override {
    return Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;
  }
  void ResizeFloating(const QSize& wanted, Qt::Edges edges) override;
  void childEvent(QChildEvent* event) override;

 private:
  struct Item {
    TToolbarButton97* button;
    // The button as a QObject, taken while it was whole, to recognise it when it leaves.
    const QObject* object;
  };
  std::vector<BoxSize> ButtonSizes() const;

  std::vector<Item> items_;
  // 0: all in one row.
  int floatingPerRow_ = 0;
};

}  // namespace vcl
