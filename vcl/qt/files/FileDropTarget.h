// Files dropped on a window from other programs (a file manager, say). A drag carrying a
// list of URLs (text/uri-list) anywhere on the window, or on a floating bar of it, is taken
// when every URL is a local file: the drop hands their paths to Open, after the drop has
// ended, so that Open may show dialogs. A drag with any other URL (a web address) is
// refused, and nothing is fetched. A drag without URLs (plain text, a view's own
// selection) is left to the widget under the mouse, as if the target were not there.
//
// The file dialogs and message boxes the window owns keep their own behaviour.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QMimeData;

namespace vcl {

// The local paths of the files a drag carries; nullopt when it carries no URL, an empty
// list when a URL is not a local file.
std::optional<QStringList> DroppedLocalFiles(const QMimeData& data);

class FileDropTarget : public QObject {
  Q_OBJECT
 public:
  // Takes drops on window, its children and its floating bars, from now on and while
  // both live.
  FileDropTarget(QWidget* window, std::function<void(const QStringList& paths)> open);
  ~FileDropTarget() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether widget lies in the window, or in one of its floating bars.
  bool Covers(const QWidget* widget) const;

  QPointer<QWidget> window_;
  std::function<void(const QStringList&)> open_;
};

}  // namespace vcl
