// The dock: a strip along the top of its parent, over its full width, holding rows of
// bars (toolbars and panes). Its height follows its rows: it sets its own fixed height from
// the layout of its rows (vcl/dock/DockLayout.h) whenever a bar comes or goes, a bar's size
// changes or the dock's width changes, and tells of a new height with HeightChanged.
//
// Rows are numbered from 0 at the top. A row a bar is inserted into is made when it is not
// there yet, with any rows before it empty; an empty row takes no space and stays until
// RemoveEmptyRows. Each bar keeps a stored position in its row, which the layout only reads:
// narrowing the dock moves and cuts bars off without changing it, so widening brings them
// back.
//
// Outside a layout (as the main window has it) the dock keeps itself at the top of its
// parent, as wide as the parent, and never sets the parent's size or least size: a parent
// lower than the rows cuts the dock off at its bottom. In a layout, the layout places the
// dock, and the dock's fixed height is the least the layout gives it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "vcl/dock/DockLayout.h"

namespace vcl {

class TDockableBar;

class TDock97 : public QWidget {
  Q_OBJECT
 public:
  explicit TDock97(QWidget* parent = nullptr);
  ~TDock97() override;

  // Docks bar in row `row` at stored position `position` (less than 0 counts as 0), taking
  // it out of the place it had first when it was docked already. Within the row it comes
  // after the bars whose stored position is less than its own and before the others. The
  // dock becomes the bar's parent, and the bar is shown.
  void InsertBar(TDockableBar* bar, int row, int position);
  // The same in a new row made at index `row` (up to RowCount()); the rows from there on
  // move down by one.
  void InsertBarInNewRow(TDockableBar* bar, int row, int position);
  // Takes bar out of its row; it stays the dock's child, hidden. Nothing happens when it is
  // not docked here.
  void RemoveBar(TDockableBar* bar);
  // Drops the rows without bars; the rows after them move up.
  void RemoveEmptyRows();

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The bars of a row, from left to right.
  std::vector<TDockableBar*> BarsInRow(int row) const;
  // The row of a bar docked here, or -1.
  int BarRow(const TDockableBar* bar) const;
  // A docked bar's stored position, or -1 when it is not docked here.
  int BarPosition(const TDockableBar* bar) const;
  // Where a docked bar is placed, at its full size (an empty rectangle when it is not
  // docked here).
  QRect BarRect(const TDockableBar* bar) const;
  // How much of a docked bar's width lies inside the dock (0 when not docked here).
  int BarVisibleWidth(const TDockableBar* bar) const;

  // The layout of the rows as the bars are now placed.
  const DockLayout& Layout() const { return layout_; }

  // Places the bars anew and sets the dock's height from their rows. The dock does so
  // itself on every change it knows of.
  void ArrangeBars();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void HeightChanged(int height);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  struct Slot {
    TDockableBar* bar;
    // The bar as a QObject, taken while it was whole: a bar being destroyed is recognised
    // by this when it leaves the dock.
    const QObject* object;
    int position;
  };
  struct Place {
    std::size_t row;
    std::size_t index;
  };

  bool Find(const TDockableBar* bar, Place& place) const;
  // Removes bar from its row without arranging; true when it was there.
  bool Remove(const TDockableBar* bar);
  void Put(TDockableBar* bar, std::size_t row, int position);
  // Keeps the dock over the top of its parent when no layout places it.
  void FollowParent();
  bool InParentLayout() const;

  std::vector<std::vector<Slot>> rows_;
  DockLayout layout_;
  QWidget* watchedParent_ = nullptr;
  int reportedHeight_ = 0;
  bool arranging_ = false;
};

}  // namespace vcl
