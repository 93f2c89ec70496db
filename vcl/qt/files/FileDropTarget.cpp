#include "vcl/qt/files/FileDropTarget.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "vcl/qt/dock/TDockableBar.h"

namespace vcl {

std::optional<QStringList> DroppedLocalFiles(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  QStringList paths;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return QStringList();
    paths << url.toLocalFile();
  }
  return paths;
}

FileDropTarget::FileDropTarget(QWidget* window, std::function<void(const QStringList&)> open)
    : QObject(window), window_(window), open_(std::move(open)) {
  // Qt hands a drag to the widget under the mouse or its nearest parent that takes drops;
  // the window and its bars (floating ones are windows of their own) take them here.
  window->setAcceptDrops(true);
  for (auto* bar : window->findChildren<TDockableBar*>()) bar->setAcceptDrops(true);
  qApp->installEventFilter(this);
}

FileDropTarget::~FileDropTarget() { qApp->removeEventFilter(this); }

bool FileDropTarget::Covers(const QWidget* widget) const {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == window_) return true;
    // A window of its own: only a floating bar belongs to the window.
    if (widget->isWindow() && qobject_cast<const TDockableBar*>(widget) == nullptr) return false;
  }
  return false;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (!watched->isWidgetType() || !Covers(static_cast<QWidget*>(watched))) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  if (drop->mimeData() == nullptr) return false;
  const std::optional<QStringList> paths = DroppedLocalFiles(*drop->mimeData());
  if (!paths) return false;
  if (paths->isEmpty()) {
    drop->ignore();
    return true;
  }
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    const auto openFiles = [this, files = *paths] { open_(files); };
    QMetaObject::invokeMethod(this, openFiles, Qt::QueuedConnection);
  }
  return true;
}

}  // namespace vcl
