// Under a Japanese locale (the test runs with LANG=ja_JP.UTF-8) Qt's own texts are Japanese,
// the file dialog's buttons among them; the program's own texts (captions, filters,
// messages) stay exactly as they are.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/TForm_Veldrin.h"
#include "support/ModalWindow.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dialogs/TOpenPictureDialog.h"
#include "vcl/qt/dock/TToolbarButton97.h"

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void fileDialogSpeaksJapaneseAroundTheProgramsOwnTexts() {
    QCOMPARE(QLocale::system().language(), QLocale::Japanese);
    TForm_Veldrin form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), TForm_Veldrin::kCaption);
    QCOMPARE(form.ToolbarButton_LoadHeight->text(), QStringLiteral("Load Height"));

    QString accept;
    QString cancel;
    QStringList filters;
    testing_support::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      accept = buttons->button(QDialogButtonBox::Open)->text();
      cancel = buttons->button(QDialogButtonBox::Cancel)->text();
      filters = dialog->nameFilters();
      dialog->reject();
    });
    form.ToolbarButton_LoadHeight->click();
    QCOMPARE(accept, QStringLiteral("開く(&O)"));
    QCOMPARE(cancel, QStringLiteral("キャンセル"));
    QCOMPARE(filters.value(0), vcl::TOpenPictureDialog::kFilter.split(QLatin1Char('|'))[0]);
  }

  // (Qt's Japanese for the box's "OK" is "OK" again.)
  void errorBoxKeepsTheProgramsMessage() {
    QString message;
    testing_support::WhenModal<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    vcl::Application->Dispatch([] { throw vcl::Exception::RangeError(); });
    QCOMPARE(message, QString::fromStdString(vcl::Exception::RangeError().what()) + ".");
  }
};

int main(int argc, char** argv) {
  vcl::TApplication application(argc, argv);
  application.Initialize();
  application.SetTitle(QStringLiteral("Veldrin"));
  QtTranslationsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "QtTranslationsTest.moc"
