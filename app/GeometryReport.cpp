/*
 * Turns the places of the form's widgets into lines of text and keeps a file in step with them.
 * Event filters on the form and its listed widgets call Schedule, which queues a single Write for
 * when control is back in the event loop. Write asks Text for the current lines and replaces the
 * file only if they differ from the last ones written, so a running event loop is needed for any
 * output.
 */
#include "app/GeometryReport.h"

#include <QEvent>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "app/TForm_Veldrin.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TDockableBar.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/forms/TScrollBox.h"
#include "vcl/qt/image/TImage.h"
#include "vcl/qt/text/TMemo.h"

namespace {

// A line of the report: rect, given in window's logical pixels, in the window's pixels.
QString Line(const QString& name, const QRect& rect, QWidget& window) {
  // Each value is scaled and rounded by itself: at a ratio of 1.5, x = 1 and width = 1 both become
  // 2, though the right edge, 2, scales to 3.
  const qreal ratio = window.devicePixelRatioF();
  const auto pixels = [ratio](int value) {
    return static_cast<long long>(std::lround(value * ratio));
  };
  return QStringLiteral("%1 %2 %3 %4 %5 %6\n")
      .arg(name)
      .arg(pixels(rect.x()))
      .arg(pixels(rect.y()))
      .arg(pixels(rect.width()))
      .arg(pixels(rect.height()))
      .arg(static_cast<qulonglong>(window.winId()));
}

}  // namespace

std::unique_ptr<GeometryReport> GeometryReport::FromEnvironment(TForm_Veldrin& form) {
  // VELDRIN_GEOMETRY_FILE=PATH: the end-to-end tests' switch; see GeometryReport.h.
  const QString path = qEnvironmentVariable("VELDRIN_GEOMETRY_FILE");
  if (path.isEmpty()) return nullptr;
  return std::make_unique<GeometryReport>(form, path);
}

GeometryReport::GeometryReport(TForm_Veldrin& form, const QString& path)
    : form_(&form), path_(path) {
  // The form's pointers are copied here once, so its layout must be built already. The order of
  // the entries is the order of the lines.
  entries_ = {
      {QStringLiteral("UpDock"), form.UpDock},
      {QStringLiteral("Toolbar"), form.Toolbar},
      {QStringLiteral("ToolbarButton_Text"), form.ToolbarButton_Text},
      {QStringLiteral("ToolbarButton_LoadHeight"), form.ToolbarButton_LoadHeight},
      {QStringLiteral("ToolbarButton_Make3D"), form.ToolbarButton_Make3D},
      {QStringLiteral("ToolWindow971"), form.ToolWindow971},
      {QStringLiteral("ScrollBox1"), form.ScrollBox1},
      {QStringLiteral("Memo_InputText"), form.Memo_InputText},
      {QStringLiteral("ToolWindow972"), form.ToolWindow972},
      {QStringLiteral("ScrollBox2"), form.ScrollBox2},
      {QStringLiteral("Image_Input"), form.Image_Input},
      {QStringLiteral("ScrollBox3"), form.ScrollBox3},
      {QStringLiteral("Memo_Output"), form.Memo_Output},
  };
  // Text is empty while the form is hidden, so the form's own events count too, though it has no
  // line.
  form.installEventFilter(this);
  for (const Entry& entry : entries_) {
    if (entry.widget != nullptr) entry.widget->installEventFilter(this);
  }
  // A form already on screen may send no further Show event, so its first write is queued here.
  if (form.isVisible()) Schedule();
}

GeometryReport::~GeometryReport() = default;

QString GeometryReport::Text() const {
  QString text;
  if (form_ == nullptr || !form_->isVisible()) return text;
  for (const Entry& entry : entries_) {
    QWidget* widget = entry.widget;
    if (widget == nullptr || !widget->isVisible()) continue;
    QWidget& window = *widget->window();
    const QPoint origin = widget->mapTo(&window, QPoint(0, 0));
    text += Line(entry.name, QRect(origin, widget->size()), window);
    const auto* bar = qobject_cast<const vcl::TDockableBar*>(widget);
    if (bar == nullptr) continue;
    // Caption and grip are given in the bar's own coordinates; adding origin puts them in the
    // window's, like the bar's own line.
    if (bar->State() == vcl::TDockableBar::TState::Floating) {
      text += Line(entry.name + QStringLiteral(".Caption"), bar->CaptionRect().translated(origin),
                   window);
    } else if (bar->State() == vcl::TDockableBar::TState::Docked) {
      text +=
          Line(entry.name + QStringLiteral(".Grip"), bar->GripRect().translated(origin), window);
    }
  }
  return text;
}

bool GeometryReport::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
      Schedule();
      break;
    default:
      break;
  }
  // The event is only observed: the base class returns false, so the widget still receives it.
  return QObject::eventFilter(watched, event);
}

void GeometryReport::Schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before Write, so that a change during the write can queue another. With this as
    // context, the call is dropped if the report is destroyed first.
    scheduled_ = false;
    Write();
  });
}

void GeometryReport::Write() {
  const QString text = Text();
  // A hidden form leaves the last file in place rather than emptying it.
  if (text.isEmpty() || text == written_) return;
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    std::fprintf(stderr, "veldrin: cannot write %s: %s\n", qPrintable(path_),
                 qPrintable(file.errorString()));
    return;
  }
  // Set only after a successful commit, so after a failure the same text is tried again at the
  // next event.
  written_ = text;
}
