/*
 * Keeps the bars of each row in stored order and turns that order into geometry. Insertion and
 * removal edit rows_ and then call ArrangeBars, which hands the docked sizes and stored positions
 * to a DockLayout, moves the bars to the result and fixes the dock's height. The geometry queries
 * find a bar in rows_ and read the same row and index in layout_, so every edit of rows_ has to be
 * followed by ArrangeBars before they are asked. A new width comes in through the parent's resize
 * or the dock's own, and leads to the same arranging.
 */
#include "vcl/qt/dock/TDock97.h"

#include <QChildEvent>
#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <algorithm>
#include <climits>

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/dock/DockAccessible.h"
#include "vcl/qt/dock/TDockableBar.h"

namespace vcl {

namespace {

// Whether widget is in layout or in a layout nested in it.
bool Holds(const QLayout* layout, const QWidget* widget) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) return true;
    if (item->layout() != nullptr && Holds(item->layout(), widget)) return true;
  }
  return false;
}

// Negative numbers become 0, so a caller for which a negative row means "none" must test for it
// first, as BarsInRow does.
std::size_t Index(int value) { return static_cast<std::size_t>(std::max(value, 0)); }

}  // namespace

TDock97::TDock97(QWidget* parent) : QWidget(parent) {
  QAccessible::installFactory(DescribeDockWidget);
  setAccessibleName(QStringLiteral("Dock"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(0);
  // The base constructor sets the parent before this class's event() can be reached, so the first
  // parent is watched from here.
  if (parentWidget() != nullptr) {
    watchedParent_ = parentWidget();
    watchedParent_->installEventFilter(this);
    FollowParent();
  }
}

TDock97::~TDock97() {
  if (watchedParent_ != nullptr) watchedParent_->removeEventFilter(this);
}

void TDock97::InsertBar(TDockableBar* bar, int row, int position) {
  if (bar == nullptr) return;
  // Put does not look for an earlier slot, so the bar must leave its old one first. Changing the
  // parent hides a widget, hence the show() further down.
  Remove(bar);
  if (bar->parentWidget() != this) bar->setParent(this);
  Put(bar, Index(row), std::max(position, 0));
  bar->show();
  ArrangeBars();
}

void TDock97::InsertBarInNewRow(TDockableBar* bar, int row, int position) {
  if (bar == nullptr) return;
  Remove(bar);
  if (bar->parentWidget() != this) bar->setParent(this);
  // A row past the end is appended without a gap: with two rows, row 7 becomes row 2. The row the
  // bar left stays, perhaps empty, so moving B from rows [A], [B] to a new row 0 gives [B], [A],
  // [].
  const std::size_t at = std::min(Index(row), rows_.size());
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::vector<Slot>{});
  Put(bar, at, std::max(position, 0));
  bar->show();
  ArrangeBars();
}

void TDock97::RemoveBar(TDockableBar* bar) {
  if (bar == nullptr || !Remove(bar)) return;
  bar->hide();
  ArrangeBars();
}

void TDock97::RemoveEmptyRows() {
  std::erase_if(rows_, [](const std::vector<Slot>& row) { return row.empty(); });
  ArrangeBars();
}

std::vector<TDockableBar*> TDock97::BarsInRow(int row) const {
  std::vector<TDockableBar*> bars;
  if (row < 0 || Index(row) >= rows_.size()) return bars;
  for (const Slot& slot : rows_[Index(row)]) bars.push_back(slot.bar);
  return bars;
}

int TDock97::BarRow(const TDockableBar* bar) const {
  Place place{};
  return Find(bar, place) ? static_cast<int>(place.row) : -1;
}

int TDock97::BarPosition(const TDockableBar* bar) const {
  Place place{};
  return Find(bar, place) ? rows_[place.row][place.index].position : -1;
}

QRect TDock97::BarRect(const TDockableBar* bar) const {
  Place place{};
  if (!Find(bar, place)) return {};
  const DockBarPlacement& p = layout_.Bars(place.row).at(place.index);
  return QRect(p.x, p.y, p.width, p.height);
}

int TDock97::BarVisibleWidth(const TDockableBar* bar) const {
  Place place{};
  return Find(bar, place) ? layout_.Bars(place.row).at(place.index).visibleWidth : 0;
}

void TDock97::ArrangeBars() {
  // Moving bars and setting the height can send events that lead back here; the flag stops such a
  // nested call.
  if (arranging_) return;
  arranging_ = true;
  std::vector<DockLayout::Row> input(rows_.size());
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (const Slot& slot : rows_[r]) {
      const QSize size = slot.bar->DockedSize();
      input[r].push_back(DockBarInput{size.width(), size.height(), slot.position});
    }
  }
  layout_ = DockLayout(input, width());
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t i = 0; i < rows_[r].size(); ++i) {
      const DockBarPlacement& p = layout_.Bars(r)[i];
      // A bar keeps its full size; the dock cuts off what lies past its right edge.
      rows_[r][i].bar->setGeometry(p.x, p.y, p.width, p.height);
    }
  }
  setFixedHeight(layout_.Height());
  updateGeometry();
  arranging_ = false;
  // The flag is down and the new height recorded before the signal, so a slot may arrange again
  // without the same height being told twice.
  if (layout_.Height() != reportedHeight_) {
    reportedHeight_ = layout_.Height();
    emit HeightChanged(reportedHeight_);
  }
}

QSize TDock97::sizeHint() const {
  // As wide as the bars need at their stored positions.
  int width = 0;
  std::vector<DockLayout::Row> input(rows_.size());
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (const Slot& slot : rows_[r]) {
      const QSize size = slot.bar->DockedSize();
      input[r].push_back(DockBarInput{size.width(), size.height(), slot.position});
    }
  }
  // With practically endless width no bar is moved or cut for lack of room. A bar placed at x 40
  // and 100 wide then asks for 140.
  const DockLayout unbounded(input, INT_MAX);
  for (std::size_t r = 0; r < unbounded.RowCount(); ++r) {
    for (const DockBarPlacement& p : unbounded.Bars(r)) width = std::max(width, p.x + p.width);
  }
  return QSize(width, layout_.Height());
}

// Least width 0 lets a layout make the dock narrower than its bars.
QSize TDock97::minimumSizeHint() const { return QSize(0, layout_.Height()); }

bool TDock97::event(QEvent* event) {
  // The old parent must be let go here, while the change is only announced; the new one is known
  // at ParentChange, after the base class has run.
  if (event->type() == QEvent::ParentAboutToChange && watchedParent_ != nullptr) {
    watchedParent_->removeEventFilter(this);
    watchedParent_ = nullptr;
  }
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) {
    watchedParent_ = parentWidget();
    watchedParent_->installEventFilter(this);
    FollowParent();
  }
  return handled;
}

bool TDock97::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedParent_ && event->type() == QEvent::Resize) FollowParent();
  return QWidget::eventFilter(watched, event);
}

void TDock97::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // ArrangeBars changes the height itself; comparing widths keeps that resize from starting
  // another round.
  if (event->size().width() != layout_.Width()) ArrangeBars();
}

void TDock97::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  // A docked bar that is destroyed or given another parent leaves its row. It may be half
  // destroyed here: only its address is compared.
  if (event->type() == QEvent::ChildRemoved) {
    const QObject* child = event->child();
    for (std::vector<Slot>& row : rows_) {
      const auto it = std::find_if(row.begin(), row.end(),
                                   [child](const Slot& slot) { return slot.object == child; });
      // A bar has at most one slot, so the search ends here. One already taken out by Remove is
      // not found, and nothing is arranged.
      if (it != row.end()) {
        row.erase(it);
        ArrangeBars();
        return;
      }
    }
  }
}

bool TDock97::Find(const TDockableBar* bar, Place& place) const {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t i = 0; i < rows_[r].size(); ++i) {
      if (rows_[r][i].bar == bar) {
        place = Place{r, i};
        return true;
      }
    }
  }
  return false;
}

// The row stays even when this empties it, so the numbers of the other rows hold.
bool TDock97::Remove(const TDockableBar* bar) {
  Place place{};
  if (!Find(bar, place)) return false;
  rows_[place.row].erase(rows_[place.row].begin() + static_cast<std::ptrdiff_t>(place.index));
  return true;
}

// Keeps each row sorted by stored position. A bar put at 50 among 0, 50 and 120 lands at index 1,
// before the one already at 50.
void TDock97::Put(TDockableBar* bar, std::size_t row, int position) {
  if (rows_.size() <= row) rows_.resize(row + 1);
  std::vector<Slot>& bars = rows_[row];
  const auto at = std::find_if(bars.begin(), bars.end(),
                               [position](const Slot& slot) { return slot.position >= position; });
  bars.insert(at, Slot{bar, bar, position});
}

void TDock97::FollowParent() {
  QWidget* parent = parentWidget();
  // Asked at each call, since the dock may be put in a layout, or become a window, after it was
  // made.
  if (parent == nullptr || isWindow() || InParentLayout()) return;
  const QRect wanted(0, 0, parent->width(), height());
  if (geometry() != wanted) setGeometry(wanted);
  // A hidden dock hears of its new width only when shown.
  if (width() != layout_.Width()) ArrangeBars();
}

bool TDock97::InParentLayout() const {
  const QWidget* parent = parentWidget();
  return parent != nullptr && parent->layout() != nullptr && Holds(parent->layout(), this);
}

}  // namespace vcl
