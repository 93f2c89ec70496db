// A dock's bar (the toolbar, a tool window) as a screen reader sees it: a tool bar or a
// pane named by its caption, whose children are its widgets and, while it floats, its close
// box.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

namespace vcl {

class TDockableBar;

class BarAccessible : public QAccessibleWidget {
 public:
  BarAccessible(TDockableBar* bar, QAccessible::Role role);
  ~BarAccessible() override;

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  TDockableBar* Bar() const;
  // The close box, made when first asked for; nullptr while the bar does not float.
  QAccessibleInterface* CloseBox() const;

  mutable QAccessible::Id closeBox_ = 0;
};

}  // namespace vcl
