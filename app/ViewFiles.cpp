#include "app/ViewFiles.h"

#include <QByteArray>
#include <QProgressDialog>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string_view>

#include "vcl/qt/dialogs/TSaveDialog.h"
#include "vcl/qt/files/WholeFileWriter.h"
#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/Cp932PieceDecoder.h"
#include "vcl/qt/text/TMemo.h"
#include "vcl/qt/text/TextPicture.h"

ViewFiles::ViewFiles(QWidget* owner)
    : owner_(owner),
      textDialog_(std::make_unique<vcl::TSaveDialog>(owner)),
      imageDialog_(std::make_unique<vcl::TSaveDialog>(owner)) {
  textDialog_->SetFilter(QStringLiteral("Shift-JIS text (*.txt)|*.txt|UTF-8 text (*.txt)|*.txt"));
  textDialog_->SetDefaultExt(QStringLiteral("txt"));
  imageDialog_->SetFilter(QStringLiteral("PNG image (*.png)|*.png"));
  imageDialog_->SetDefaultExt(QStringLiteral("png"));
}

ViewFiles::~ViewFiles() = default;

void ViewFiles::SaveAs(vcl::TMemo& view) {
  if (!textDialog_->Execute()) return;
  const auto type = textDialog_->FilterIndex() == 2 ? TextType::Utf8 : TextType::ShiftJis;
  WriteText(view, type, textDialog_->FileName());
}

void ViewFiles::WriteText(vcl::TMemo& view, TextType type, const QString& path) {
  const std::string_view bytes = view.Lines().GetTextStr();
  if (type == TextType::ShiftJis) {
    vcl::WriteWholeFile(path, bytes);
    return;
  }
  // A piece at a time, as the view shows its text: a long text never stands whole in
  // UTF-16 and UTF-8 beside its bytes.
  vcl::WholeFileWriter file(path);
  vcl::Cp932PieceDecoder pieces(bytes, vcl::TMemo::kShowPiece);
  while (!pieces.Done()) {
    const QByteArray utf8 = vcl::Cp932Codec::ToPlainUnicode(pieces.Next()).toUtf8();
    file.Write(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  }
  file.Commit();
}

void ViewFiles::ExportImage(vcl::TMemo& view) {
  // The selection, its first line where the view shows it, or the whole text; an empty
  // line after the last line break (as after Ctrl+A) draws nothing and is left out.
  const QTextCursor cursor = view.textCursor();
  QString text;
  int firstColumn = 0;
  if (cursor.hasSelection()) {
    text = cursor.selectedText();
    const QTextBlock block = view.document()->findBlock(cursor.selectionStart());
    firstColumn = vcl::TextPicture::Cells(
        QStringView(block.text()).first(cursor.selectionStart() - block.position()));
  } else {
    text = view.document()->toRawText();
  }
  if (text.endsWith(QChar(vcl::Cp932Codec::kLineBreak))) text.chop(1);
  const vcl::TextPicture picture(text, firstColumn, view.font());
  // Refused before a file is asked for.
  picture.CheckSize();
  if (!imageDialog_->Execute()) return;

  // Shown when the export takes longer than a moment; Cancel stops it and leaves no file.
  QProgressDialog progress(QStringLiteral("Exporting the picture…"), QStringLiteral("Cancel"), 0,
                           static_cast<int>(picture.LineCount()), owner_);
  progress.setWindowTitle(QStringLiteral("Export Image"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  picture.Write(imageDialog_->FileName(), [&progress](int done, int total) {
    progress.setMaximum(total);
    progress.setValue(done);
    return !progress.wasCanceled();
  });
}
