#include "vcl/qt/dialogs/TOpenPictureDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QListView>

#include "vcl/qt/dialogs/preview/PreviewPane.h"

namespace vcl {

const QString TOpenPictureDialog::kFilter = QStringLiteral(
    "すべてのファイル (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|ビットマップ "
    "(*.bmp)|*.bmp|アイコン (*.ico)|*.ico|エンハンス メタファイル (*.emf)|*.emf|メタファイル "
    "(*.wmf)|*.wmf");

namespace {

// The file of the first row the list highlights, or no name when it highlights none.
QString HighlightedFile(const QItemSelectionModel& selection) {
  const QModelIndexList rows = selection.selectedRows();
  if (rows.isEmpty()) return {};
  return rows.first().data(QFileSystemModel::FilePathRole).toString();
}

}  // namespace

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
  // The preview follows what the list highlights, however it came to be highlighted: a
  // click or the arrow keys move the list's cursor and highlight its file, but a name typed
  // into the name field only highlights the file of that name. The list and the detail view
  // share one selection.
  if (auto* files = dialog.findChild<QListView*>(QStringLiteral("listView"))) {
    const QItemSelectionModel* selection = files->selectionModel();
    const auto showHighlighted = [preview, selection] {
      preview->ShowFile(HighlightedFile(*selection));
    };
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, preview, showHighlighted);
    // The file offered from the last time is highlighted already.
    showHighlighted();
  }
}

}  // namespace vcl
