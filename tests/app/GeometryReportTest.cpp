// The report of where the main window's widgets stand (VELDRIN_GEOMETRY_FILE), which the
// end-to-end tests click by: made only when the variable names a file, written once the
// window shows, each line's rectangle lying on the widget it names in the window it names,
// and written again when a bar floats and docks.
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/GeometryReport.h"
#include "app/TForm_Veldrin.h"
#include "support/WaitFor.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/forms/TScrollBox.h"
#include "vcl/qt/image/TImage.h"
#include "vcl/qt/text/TMemo.h"

namespace {

struct Place {
  QRect rect;
  qulonglong window = 0;
};

// The report's lines by name; a line that does not read as six fields is left out, and then
// missing where the test looks for it.
QHash<QString, Place> ReadReport(const QString& path) {
  QHash<QString, Place> places;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return places;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 6) continue;
    places.insert(QString::fromUtf8(fields[0]), Place{QRect(fields[1].toInt(), fields[2].toInt(),
                                                            fields[3].toInt(), fields[4].toInt()),
                                                      fields[5].toULongLong()});
  }
  return places;
}

// Whether what is under the middle of rect in window is widget or inside it.
bool MiddleIsOn(QWidget* window, const QRect& rect, const QWidget* widget) {
  QWidget* hit = window->childAt(rect.center());
  if (hit == nullptr) hit = window;
  return hit == widget || widget->isAncestorOf(hit);
}

}  // namespace

class GeometryReportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
  }

  void init() {
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("geometry"));
    QFile::remove(path_);
    form_ = std::make_unique<TForm_Veldrin>();
  }

  void cleanup() {
    qunsetenv("VELDRIN_GEOMETRY_FILE");
    form_.reset();
  }

  void madeOnlyWhenTheVariableNamesAFile() {
    qunsetenv("VELDRIN_GEOMETRY_FILE");
    QVERIFY(GeometryReport::FromEnvironment(*form_) == nullptr);
    qputenv("VELDRIN_GEOMETRY_FILE", QByteArray());
    QVERIFY(GeometryReport::FromEnvironment(*form_) == nullptr);
    qputenv("VELDRIN_GEOMETRY_FILE", QFile::encodeName(path_));
    const std::unique_ptr<GeometryReport> report = GeometryReport::FromEnvironment(*form_);
    QVERIFY(report != nullptr);
    form_->show();
    WAIT_VERIFY(QFile::exists(path_));
  }

  void writtenOnceTheWindowShows() {
    GeometryReport report(*form_, path_);
    QTest::qWait(100);
    QVERIFY(!QFile::exists(path_));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    WAIT_VERIFY(QFile::exists(path_));
  }

  void eachLineLiesOnItsWidget() {
    TForm_Veldrin& f = *form_;
    GeometryReport report(f, path_);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    WAIT_VERIFY(ReadReport(path_).contains(QStringLiteral("Memo_Output")));
    const QHash<QString, Place> places = ReadReport(path_);
    const std::pair<const char*, QWidget*> widgets[] = {
        {"UpDock", f.UpDock},
        {"Toolbar", f.Toolbar},
        {"ToolbarButton_Text", f.ToolbarButton_Text},
        {"ToolbarButton_LoadHeight", f.ToolbarButton_LoadHeight},
        {"ToolbarButton_Make3D", f.ToolbarButton_Make3D},
        {"ToolWindow971", f.ToolWindow971},
        {"Memo_InputText", f.Memo_InputText},
        {"ToolWindow972", f.ToolWindow972},
        {"ScrollBox2", f.ScrollBox2},
        {"Image_Input", f.Image_Input},
        {"Memo_Output", f.Memo_Output},
        // A grip is the bar's own: no child stands on it.
        {"Toolbar.Grip", f.Toolbar},
        {"ToolWindow971.Grip", f.ToolWindow971},
        {"ToolWindow972.Grip", f.ToolWindow972},
    };
    for (const auto& [name, widget] : widgets) {
      QVERIFY2(places.contains(QLatin1String(name)), name);
      const Place& place = places[QLatin1String(name)];
      QCOMPARE(place.window, static_cast<qulonglong>(f.winId()));
      QVERIFY2(!place.rect.isEmpty(), name);
      QVERIFY2(f.rect().contains(place.rect), name);
      const bool grip = QByteArray(name).endsWith(".Grip");
      if (!grip && (widget == f.UpDock || widget == f.Toolbar || widget == f.ToolWindow971 ||
                    widget == f.ToolWindow972)) {
        // The dock and the bars lie under their children: their place is where they stand.
        QCOMPARE(place.rect, QRect(widget->mapTo(&f, QPoint(0, 0)), widget->size()));
      } else {
        QVERIFY2(MiddleIsOn(&f, place.rect, widget), name);
      }
    }
    // The three buttons in a row, none on another.
    QVERIFY(places["ToolbarButton_Text"].rect.right() <
            places["ToolbarButton_LoadHeight"].rect.left());
    QVERIFY(places["ToolbarButton_LoadHeight"].rect.right() <
            places["ToolbarButton_Make3D"].rect.left());
    QVERIFY(!places.contains(QStringLiteral("Toolbar.Caption")));
  }

  void rewrittenWhenABarFloatsAndDocks() {
    TForm_Veldrin& f = *form_;
    GeometryReport report(f, path_);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    WAIT_VERIFY(ReadReport(path_).contains(QStringLiteral("Toolbar.Grip")));

    f.Toolbar->Float(f.mapToGlobal(QPoint(100, 300)));
    QVERIFY(QTest::qWaitForWindowExposed(f.Toolbar));
    WAIT_VERIFY(ReadReport(path_).contains(QStringLiteral("Toolbar.Caption")));
    QHash<QString, Place> places = ReadReport(path_);
    QVERIFY(!places.contains(QStringLiteral("Toolbar.Grip")));
    const auto toolbarWindow = static_cast<qulonglong>(f.Toolbar->winId());
    QVERIFY(toolbarWindow != static_cast<qulonglong>(f.winId()));
    QCOMPARE(places["Toolbar.Caption"].window, toolbarWindow);
    QCOMPARE(places["Toolbar.Caption"].rect, f.Toolbar->CaptionRect());
    QCOMPARE(places["ToolbarButton_Make3D"].window, toolbarWindow);
    QVERIFY(MiddleIsOn(f.Toolbar, places["ToolbarButton_Make3D"].rect, f.ToolbarButton_Make3D));
    // The main window's own widgets stay where they were.
    QCOMPARE(places["Memo_Output"].window, static_cast<qulonglong>(f.winId()));

    f.Toolbar->DockAgain();
    WAIT_VERIFY(ReadReport(path_).contains(QStringLiteral("Toolbar.Grip")));
    places = ReadReport(path_);
    QVERIFY(!places.contains(QStringLiteral("Toolbar.Caption")));
    QCOMPARE(places["ToolbarButton_Make3D"].window, static_cast<qulonglong>(f.winId()));
    QVERIFY(MiddleIsOn(&f, places["ToolbarButton_Make3D"].rect, f.ToolbarButton_Make3D));
  }

 private:
  std::unique_ptr<vcl::TApplication> application_;
  std::unique_ptr<TForm_Veldrin> form_;
  QTemporaryDir dir_;
  QString path_;
};

QTEST_MAIN(GeometryReportTest)
#include "GeometryReportTest.moc"
