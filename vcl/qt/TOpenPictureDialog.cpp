#include "vcl/qt/TOpenPictureDialog.h"

namespace vcl {

const QString TOpenPictureDialog::kFilter = QStringLiteral(
    "すべてのファイル (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|ビットマップ "
    "(*.bmp)|*.bmp|アイコン (*.ico)|*.ico|エンハンス メタファイル (*.emf)|*.emf|メタファイル "
    "(*.wmf)|*.wmf");

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : TOpenDialog(owner) { SetFilter(kFilter); }

}  // namespace vcl
