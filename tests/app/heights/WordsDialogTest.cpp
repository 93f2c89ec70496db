// The "Height from Words" dialog: each control redraws the preview with the map of the
// settings shown, OK (also Return outside the words box) gives that map and keeps the
// settings for the next dialog, Cancel gives nothing and keeps nothing, and the dialog is
// whole from the keyboard and to a screen reader.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <optional>

#include "app/heights/MapPreview.h"
#include "app/heights/WordsDialog.h"
#include "support/ModalWindow.h"
#include "support/WaitFor.h"
#include "vcl/qt/image/BitmapImage.h"

namespace {

// Reads the name through the accessibility interface, as a screen reader does, so a name Qt takes
// from a buddy label or a button's own text counts as well as one set on the widget. A widget
// without an interface gives an empty string, which the callers' isEmpty checks reject.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* described = QAccessible::queryAccessibleInterface(widget);
  return described != nullptr ? described->text(QAccessible::Name) : QString();
}

// The dialog's control of the accessible name.
template <class Control = QWidget>
Control* ControlNamed(QDialog& dialog, const QString& name) {
  // The search covers nested children and compares the accessibleName property itself, not the
  // name AccessibleName works out. The first match of type Control wins, and null means that there
  // is none.
  for (Control* control : dialog.findChildren<Control*>()) {
    if (control->accessibleName() == name) return control;
  }
  return nullptr;
}

// Asks the button box by standard role, so the lookup does not depend on the button's text.
QPushButton* Button(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// The preview shows the map of the settings the controls show.
bool PreviewShowsSettings(const WordsDialog& dialog) {
  // Draws the map afresh from Settings() and compares it with the image on show. QImage treats two
  // null images as equal, so the null test keeps a preview without an image from passing as a
  // match.
  const QImage shown = dialog.findChild<MapPreview*>()->Image();
  return !shown.isNull() && shown == vcl::BitmapImage(DrawWordsHeightMap(dialog.Settings()));
}

// Runs the dialog, acting on it with act once it is shown; a dialog act leaves open (a check
// in act that failed) is cancelled.
std::optional<vcl::TBitmap> RunWith(WordsDialog& dialog, std::function<void(WordsDialog*)> act) {
  // The act has to be registered before Run, which returns only once the dialog is closed.
  testing_support::WhenModal<WordsDialog>([act](WordsDialog* shown) {
    act(shown);
    // Accepting or rejecting hides the dialog, so a visible one means that act made no decision.
    // Rejecting it lets Run return, while a result act already gave is left alone.
    if (shown->isVisible()) shown->reject();
  });
  return dialog.Run();
}

}  // namespace

// Kept settings outlive the dialog that stored them, so a test that depends on starting values
// sets them itself and does not count on the order of the slots or data rows.
class WordsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void everyKeyRedrawsThePreview_data() {
    QTest::addColumn<QString>("control");
    // Qt::Key travels as an int because the stream operator of a data row insists on the column's
    // exact type; the test casts it back for keyClick.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("changed");
    QTest::newRow("typing a letter") << "Words" << int{Qt::Key_X} << "text";
    QTest::newRow("a wider map") << "Width in cells" << int{Qt::Key_Up} << "width";
    QTest::newRow("a shorter map") << "Height in cells" << int{Qt::Key_Down} << "height";
    QTest::newRow("bold off") << "Bold" << int{Qt::Key_Space} << "bold";
    // The depth lists run from nearest to farthest, so Down lowers a level and Up raises it: the
    // letters go from 8 to 7, the background from 0 to 1.
    QTest::newRow("letters one level farther")
        << "Depth of the letters" << int{Qt::Key_Down} << "letters";
    QTest::newRow("background one level nearer")
        << "Depth of the background" << int{Qt::Key_Up} << "background";
  }
  void everyKeyRedrawsThePreview() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, changed);
    WordsDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Every value leaves its key something to change: the width can go from 60 to 61 and the
    // height from 30 to 29, the first entry of a depth list can still move down, and the last can
    // move up.
    ControlNamed<QPlainTextEdit>(dialog, QStringLiteral("Words"))
        ->setPlainText(QStringLiteral("3D"));
    ControlNamed<QSpinBox>(dialog, QStringLiteral("Width in cells"))->setValue(60);
    ControlNamed<QSpinBox>(dialog, QStringLiteral("Height in cells"))->setValue(30);
    ControlNamed<QCheckBox>(dialog, QStringLiteral("Bold"))->setChecked(true);
    ControlNamed<QComboBox>(dialog, QStringLiteral("Depth of the letters"))->setCurrentIndex(0);
    ControlNamed<QComboBox>(dialog, QStringLiteral("Depth of the background"))->setCurrentIndex(8);
    const WordsMapSettings before = dialog.Settings();
    // A list index i stands for level 8 - i, so index 0 is 8 and index 8 is 0. The fixed 7 and 1
    // expected below are one step from these.
    QCOMPARE(before.letterLevel, 8);
    QCOMPARE(before.backgroundLevel, 0);
    // Checked before the key as well, so that a mismatch afterwards comes from the key and not
    // from the setup.
    QVERIFY(PreviewShowsSettings(dialog));
    const QImage shown = dialog.findChild<MapPreview*>()->Image();

    QWidget* widget = ControlNamed(dialog, control);
    QVERIFY(widget != nullptr);
    widget->setFocus();
    QTest::keyClick(widget, static_cast<Qt::Key>(key));

    const WordsMapSettings after = dialog.Settings();
    // Only the entry named by the row's "changed" column is tested. A name missing from the hash
    // gives false, so a misspelt row fails.
    const QHash<QString, bool> differs = {
        {QStringLiteral("text"), after.text != before.text},
        {QStringLiteral("width"), after.width == before.width + 1},
        {QStringLiteral("height"), after.height == before.height - 1},
        {QStringLiteral("bold"), after.font.bold() != before.font.bold()},
        {QStringLiteral("letters"), after.letterLevel == 7},
        {QStringLiteral("background"), after.backgroundLevel == 1}};
    QVERIFY(differs.value(changed));
    // Both checks are needed: this one shows that the preview fits the new settings, the next that
    // the picture really changed with the key.
    QVERIFY(PreviewShowsSettings(dialog));
    QVERIFY(dialog.findChild<MapPreview*>()->Image() != shown);
  }

  // OK gives the map of the settings shown and keeps them for the next dialog; Cancel gives
  // nothing and the next dialog shows what was kept before.
  void okGivesTheMapAndKeepsSettings_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Return in the height box") << "Return" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Escape") << "Escape" << false;
  }
  void okGivesTheMapAndKeepsSettings() {
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    // A first accepted dialog keeps "Up" and 25, so each row starts from the same state. Without
    // it the row after "OK" would start from "Go" and 26.
    WordsDialog first(nullptr);
    const std::optional<vcl::TBitmap> kept = RunWith(first, [](WordsDialog* shown) {
      ControlNamed<QPlainTextEdit>(*shown, QStringLiteral("Words"))
          ->setPlainText(QStringLiteral("Up"));
      ControlNamed<QSpinBox>(*shown, QStringLiteral("Height in cells"))->setValue(25);
      Button(*shown, QDialogButtonBox::Ok)->click();
    });
    QVERIFY(kept.has_value());

    WordsDialog dialog(nullptr);
    WordsMapSettings shownFirst;
    WordsMapSettings chosen;
    const std::optional<vcl::TBitmap> map = RunWith(dialog, [&](WordsDialog* shown) {
      shownFirst = shown->Settings();
      auto* words = ControlNamed<QPlainTextEdit>(*shown, QStringLiteral("Words"));
      // With everything selected, the typed "Go" replaces "Up" instead of joining it.
      words->selectAll();
      QTest::keyClicks(words, QStringLiteral("Go"));
      auto* height = ControlNamed<QSpinBox>(*shown, QStringLiteral("Height in cells"));
      height->setFocus();
      QTest::keyClick(height, Qt::Key_Up);
      // Taken before the dialog closes, so the returned map is compared with the settings on show
      // at that moment.
      chosen = shown->Settings();
      if (how == QLatin1String("OK")) Button(*shown, QDialogButtonBox::Ok)->click();
      // The key goes to the height box, not to the dialog, so the row covers a key pressed in a
      // focused control and passed on from there; Escape below does the same.
      if (how == QLatin1String("Return")) QTest::keyClick(height, Qt::Key_Return);
      if (how == QLatin1String("Cancel")) Button(*shown, QDialogButtonBox::Cancel)->click();
      if (how == QLatin1String("Escape")) QTest::keyClick(height, Qt::Key_Escape);
    });
    QCOMPARE(shownFirst.text, QStringLiteral("Up"));
    QCOMPARE(shownFirst.height, 25);
    QCOMPARE(chosen.text, QStringLiteral("Go"));
    QCOMPARE(chosen.height, 26);
    QCOMPARE(map.has_value(), accepted);
    if (map) QCOMPARE(*map, DrawWordsHeightMap(chosen));

    // This dialog is never run: its controls must hold the kept settings as soon as it is
    // constructed.
    WordsDialog next(nullptr);
    QCOMPARE(next.Settings().text, accepted ? QStringLiteral("Go") : QStringLiteral("Up"));
    QCOMPARE(next.Settings().height, accepted ? 26 : 25);
  }

  // Return in the words box starts a new line and leaves the dialog open.
  void returnInTheWordsMakesALine() {
    WordsDialog dialog(nullptr);
    bool open = false;
    const std::optional<vcl::TBitmap> map = RunWith(dialog, [&](WordsDialog* shown) {
      auto* words = ControlNamed<QPlainTextEdit>(*shown, QStringLiteral("Words"));
      words->setPlainText(QStringLiteral("A"));
      words->setFocus();
      // setPlainText leaves the cursor at the start, where Return and "B" would give "\nBA"
      // instead of "A\nB".
      words->moveCursor(QTextCursor::End);
      QTest::keyClick(words, Qt::Key_Return);
      QTest::keyClicks(words, QStringLiteral("B"));
      // Recorded inside the act, before Escape, because the dialog is closed by the time Run
      // returns.
      open = shown->isVisible();
      QTest::keyClick(words, Qt::Key_Escape);
    });
    QVERIFY(open);
    QVERIFY(!map.has_value());
    QCOMPARE(dialog.Settings().text, QStringLiteral("A\nB"));
  }

  // Every control has an accessible name and, but for the check box and the buttons with
  // their own texts, a label that takes the user to it; Tab goes through them in order.
  void everyControlNamedLabelledAndTabbed() {
    WordsDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Height from Words"));
    dialog.show();
    dialog.activateWindow();
    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, and the Tab loop below depends on it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QList<QWidget*> buddies;
    for (QLabel* label : dialog.findChildren<QLabel*>()) buddies << label->buddy();
    // The order is the expected Tab order, which the last loop compares by index, so a new control
    // belongs at its Tab position here.
    const QList<QWidget*> controls = {
        dialog.findChild<QPlainTextEdit*>(),
        dialog.findChild<QFontComboBox*>(),
        dialog.findChild<QCheckBox*>(),
        ControlNamed(dialog, QStringLiteral("Width in cells")),
        ControlNamed(dialog, QStringLiteral("Height in cells")),
        ControlNamed(dialog, QStringLiteral("Depth of the letters")),
        ControlNamed(dialog, QStringLiteral("Depth of the background")),
        Button(dialog, QDialogButtonBox::Ok),
        Button(dialog, QDialogButtonBox::Cancel)};
    for (QWidget* control : controls) {
      QVERIFY(control != nullptr);
      QVERIFY2(!AccessibleName(control).isEmpty(), control->metaObject()->className());
      // QCheckBox and QPushButton both derive from QAbstractButton, so this one cast exempts the
      // check box and the two dialog buttons.
      if (qobject_cast<QAbstractButton*>(control) == nullptr) {
        QVERIFY2(buddies.contains(control), qPrintable(AccessibleName(control)));
      }
    }
    QVERIFY(!AccessibleName(dialog.findChild<MapPreview*>()).isEmpty());

    auto* levels = ControlNamed<QComboBox>(dialog, QStringLiteral("Depth of the letters"));
    QCOMPARE(levels->count(), 9);
    QCOMPARE(levels->itemText(0), QStringLiteral("8 (nearest)"));
    QCOMPARE(levels->itemText(8), QStringLiteral("0 (farthest)"));

    controls.front()->setFocus();
    // The first step also shows that Tab leaves the words box: a Tab typed into the text would
    // keep the focus there and fail at i = 1.
    for (qsizetype i = 1; i < controls.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // Focus may lie in a child of a listed control, so the loop climbs to the nearest listed
      // parent. If there is none it ends at null, and the comparison fails.
      QWidget* focus = QApplication::focusWidget();
      while (focus != nullptr && !controls.contains(focus)) focus = focus->parentWidget();
      QCOMPARE(focus, controls[i]);
    }
  }
};

// Creates the QApplication that widgets need before any slot runs. The moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(WordsDialogTest)
#include "WordsDialogTest.moc"
