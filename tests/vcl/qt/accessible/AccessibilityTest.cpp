// The main window as a screen reader reads it through Qt's accessibility: every control
// with a fitting role and a name, the bars by their captions, the views by what they hold,
// the image view a graphic that tells its picture's size, and a floating bar's close box a
// button that closes the bar.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QtTest>
#include <memory>
#include <utility>

#include "app/TForm_Veldrin.h"
#include "vcl/image/TBitmap.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/image/TImage.h"

namespace {

using Found = std::pair<QAccessible::Role, QString>;  // role, name

// Every object under iface, depth first, with its role and name.
void Walk(QAccessibleInterface* iface, QList<Found>& found, QStringList& nameless) {
  // An object is recorded before its children, and children reported as null are passed over.
  const QString name = iface->text(QAccessible::Name);
  found << Found(iface->role(), name);
  // A layout's plain area (Qt's "client", a filler) holds controls and needs no name.
  if (name.isEmpty() && iface->role() != QAccessible::Client) {
    // With no name to show, the role number is what identifies the control when the test fails.
    nameless << QString::number(iface->role());
  }
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) Walk(child, found, nameless);
  }
}

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test and every data row. Each
// therefore starts with a new form, and a bar closed or a picture set by one cannot affect the
// next.
class AccessibilityTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    application_ = std::make_unique<vcl::TApplication>();
    vcl::Application->Initialize();
  }

  void init() {
    form_ = std::make_unique<TForm_Veldrin>();
    form_->show();
    // The tests compare screen positions, so the window has to be on screen before they start.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  void everyControlHasARoleAndAName() {
    TForm_Veldrin& f = *form_;
    QList<Found> found;
    QStringList nameless;
    Walk(Of(&f), found, nameless);
    QCOMPARE(nameless, QStringList());
    // Controls that must be present; others may appear as well. The checks below pick entries by
    // index (6, 7 and 10), so a row added above those has to change the indices too.
    const QList<Found> expected = {
        {QAccessible::Window, TForm_Veldrin::kCaption},
        {QAccessible::Grouping, QStringLiteral("Dock")},
        {QAccessible::ToolBar, QStringLiteral("Toolbar")},
        {QAccessible::Button, QStringLiteral("Load Text")},
        {QAccessible::Button, QStringLiteral("Load Height")},
        {QAccessible::Button, QStringLiteral("Make 3D Text")},
        {QAccessible::Pane, QStringLiteral("ToolWindow971")},
        {QAccessible::EditableText, QStringLiteral("Input text")},
        {QAccessible::Pane, QStringLiteral("ToolWindow972")},
        {QAccessible::Graphic, QStringLiteral("Height map")},
        {QAccessible::EditableText, QStringLiteral("3D text output")},
        {QAccessible::ScrollBar, QStringLiteral("Horizontal")},
        {QAccessible::ScrollBar, QStringLiteral("Vertical")},
    };
    for (const Found& control : expected) {
      QVERIFY2(found.contains(control), qPrintable(control.second));
    }
    // Each view and bar once.
    QCOMPARE(found.count(expected[7]), 1);
    QCOMPARE(found.count(expected[10]), 1);
    QCOMPARE(found.count(expected[6]), 1);
    // What a user sees is unchanged: the window's and the bars' captions.
    QCOMPARE(f.windowTitle(), TForm_Veldrin::kCaption);
    QCOMPARE(f.Toolbar->Caption(), QStringLiteral("Toolbar"));
    QCOMPARE(f.ToolWindow972->Caption(), QStringLiteral("ToolWindow972"));
  }

  void theImageViewTellsThePicturesSize() {
    TForm_Veldrin& f = *form_;
    // The same interface is read before and after each change, so the description has to follow
    // the current picture and not one noted when the interface was made.
    QAccessibleInterface* image = Of(f.Image_Input);
    QCOMPARE(image->role(), QAccessible::Graphic);
    QCOMPARE(image->text(QAccessible::Description), QStringLiteral("Empty"));
    f.Image_Input->SetGraphic(vcl::TBitmap(30, 20));
    QCOMPARE(image->text(QAccessible::Description), QStringLiteral("30 by 20 pixels"));
    f.Image_Input->SetGraphic(vcl::TBitmap());
    QCOMPARE(image->text(QAccessible::Description), QStringLiteral("Empty"));
  }

  void aFloatingBarsCloseBoxIsAButtonThatCloses_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("toolbar") << 0;
    QTest::newRow("pane") << 1;
  }

  void aFloatingBarsCloseBoxIsAButtonThatCloses() {
    QFETCH(int, which);
    TForm_Veldrin& f = *form_;
    // The cast gives both branches the common base type, which the conditional operator cannot
    // find from two different derived pointers.
    vcl::TDockableBar* bar =
        which == 0 ? static_cast<vcl::TDockableBar*>(f.Toolbar) : f.ToolWindow971;
    QAccessibleInterface* iface = Of(bar);
    // The close box exists only while the bar floats. It comes after the bar's other children, so
    // the docked count is also its index.
    const int docked = iface->childCount();
    QCOMPARE(iface->text(QAccessible::Name), bar->Caption());

    bar->Float(QPoint(300, 300));
    QCOMPARE(iface->childCount(), docked + 1);
    QAccessibleInterface* box = iface->child(docked);
    QVERIFY(box != nullptr);
    QCOMPARE(box->role(), QAccessible::Button);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Close"));
    QCOMPARE(box->parent(), iface);
    QCOMPARE(iface->indexOfChild(box), docked);
    // CloseBoxRect is in the bar's own coordinates, while accessibility rectangles and childAt use
    // the screen's.
    const QRect boxOnScreen(bar->mapToGlobal(bar->CloseBoxRect().topLeft()),
                            bar->CloseBoxRect().size());
    QCOMPARE(box->rect(), boxOnScreen);
    QCOMPARE(iface->childAt(boxOnScreen.center().x(), boxOnScreen.center().y()), box);

    QAccessibleActionInterface* actions = box->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(), QStringList(QAccessibleActionInterface::pressAction()));
    // Pressing goes through the accessible action, as a screen reader would do it, with no mouse
    // event. The box is no longer a child afterwards, so the checks below use only the bar and its
    // interface.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(bar->State(), vcl::TDockableBar::TState::Closed);
    QVERIFY(bar->isHidden());
    QCOMPARE(iface->childCount(), docked);
  }

 private:
  // Declared before the form and so destroyed after it: the form's widgets must be gone before the
  // application is.
  std::unique_ptr<vcl::TApplication> application_;
  std::unique_ptr<TForm_Veldrin> form_;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
