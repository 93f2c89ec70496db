// The application object: Qt takes none of the command line, and an error anywhere in a
// command's dispatch, the views' refresh after it included, reaches the error box.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/TForm_Veldrin.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/text/TMemo.h"

namespace {

// A view whose refresh fails, as showing a very large text can when memory runs out.
class FailingMemo : public vcl::TMemo {
 public:
  void Refresh() override {
    if (fail) throw vcl::Exception::OutOfResources();
  }
  bool fail = false;
};

// The texts of the error boxes shown while act runs; each box is closed with OK.
QStringList ErrorsShownBy(const std::function<void()>& act) {
  QStringList shown;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    shown << box->text();
    box->button(QMessageBox::Ok)->click();
  });
  closer.start();
  act();
  return shown;
}

}  // namespace

class TApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void qtTakesNoneOfTheCommandLine() {
    QCOMPARE(QApplication::arguments().size(), 1);
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    TForm_Veldrin form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), TForm_Veldrin::kCaption);
    QCOMPARE(form.pos(), QPoint(251, 154));
    QCOMPARE(form.size(), QSize(642, 461));
  }

  // The program's icon, every size drawn, on the main window and the bars that float from
  // it alike (the running program shows it once its window has been painted).
  void everyWindowShowsTheProgramsIcon() {
    vcl::Application->ShowIcon();
    TForm_Veldrin form;
    const QIcon icon = form.windowIcon();
    QVERIFY(!icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QCOMPARE(
        sizes,
        (QList<QSize>{
            {16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    QCOMPARE(form.ToolWindow971->windowIcon().cacheKey(), icon.cacheKey());
  }

  void errorsOfTheRefreshAreShown() {
    FailingMemo memo;
    memo.fail = true;
    const QString outOfResources =
        QString::fromStdString(vcl::Exception::OutOfResources().what()) + ".";
    // After a command that succeeds, and after one that fails: both errors are shown,
    // the command's first.
    QCOMPARE(ErrorsShownBy([] { vcl::Application->Dispatch([] {}); }), QStringList{outOfResources});
    QCOMPARE(ErrorsShownBy(
                 [] { vcl::Application->Dispatch([] { throw vcl::Exception::RangeError(); }); }),
             (QStringList{QString::fromStdString(vcl::Exception::RangeError().what()) + ".",
                          outOfResources}));
    memo.fail = false;
    QCOMPARE(ErrorsShownBy([] { vcl::Application->Dispatch([] {}); }), QStringList{});
  }
};

// Qt's options among the program's arguments, which must not act on its window.
int main(int argc, char** argv) {
  char reverse[] = "-reverse";
  char title[] = "-qwindowtitle";
  char titleValue[] = "Hijacked";
  char geometry[] = "-qwindowgeometry";
  char geometryValue[] = "100x100+5+5";
  char* arguments[] = {argv[0], reverse, title, titleValue, geometry, geometryValue, nullptr};
  vcl::TApplication application(6, arguments);
  application.Initialize();
  application.SetTitle(QStringLiteral("Veldrin"));
  TApplicationTest test;
  return QTest::qExec(&test, argc > 0 ? 1 : 0, argv);
}

#include "TApplicationTest.moc"
