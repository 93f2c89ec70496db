#include "vcl/qt/TOpenPictureDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

#include "vcl/qt/preview/PreviewPane.h"

namespace vcl {

const QString TOpenPictureDialog::kFilter = QStringLiteral(
    "すべてのファイル (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|ビットマップ "
    "(*.bmp)|*.bmp|アイコン (*.ico)|*.ico|エンハンス メタファイル (*.emf)|*.emf|メタファイル "
    "(*.wmf)|*.wmf");

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : TOpenDialog(owner) { SetFilter(kFilter); }

void TOpenPictureDialog::Prepare(QFileDialog& dialog) {
  auto* preview = new PreviewPane(&dialog);
  // Qt's own dialog lays itself out in a grid: the folder row, the file list (row 1,
  // across every column), the name and filter rows. The preview takes a new column on
  // the right of the list's row.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
  } else {
    dialog.layout()->addWidget(preview);
  }
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PreviewPane::ShowFile);
  // The file offered from the last time, before the list shows it.
  const QStringList selected = dialog.selectedFiles();
  if (!selected.isEmpty() && QFileInfo(selected.first()).isFile()) {
    preview->ShowFile(selected.first());
  }
}

}  // namespace vcl
