/*
 * Holds a docked and a floating client size side by side; a new value for either is clamped,
 * compared with the one held, stored and then announced through ContentSizeChanged.
 */
#include "vcl/qt/dock/TToolWindow97.h"

namespace vcl {

TToolWindow97::TToolWindow97(const QString& caption, const QSize& clientSize, QWidget* parent)
    : TDockableBar(caption, parent),
      clientSize_(clientSize.expandedTo(QSize(0, 0))),
      floatingClientSize_(clientSize_.expandedTo(kMinFloatingClient)),
      client_(new QWidget(this)) {
  ContentSizeChanged();
}

void TToolWindow97::SetClientSize(const QSize& size) {
  const QSize wanted = size.expandedTo(QSize(0, 0));
  if (wanted == clientSize_) return;
  clientSize_ = wanted;
  ContentSizeChanged();
}

void TToolWindow97::ResizeFloating(const QSize& wanted, Qt::Edges) {
  // Clamped before the comparison: dragging a 32 x 50 pane to 10 x 50 gives 32 x 50 again, so
  // nothing is announced.
  const QSize size = wanted.expandedTo(kMinFloatingClient);
  if (size == floatingClientSize_) return;
  floatingClientSize_ = size;
  ContentSizeChanged();
}

void TToolWindow97::ArrangeContent() { client_->setGeometry(ContentRect()); }

}  // namespace vcl
