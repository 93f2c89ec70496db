#include "vcl/qt/dialogs/TOpenDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

#include "vcl/qt/dialogs/FileDialogFit.h"

namespace vcl {

namespace {

// Qt reads a filter's patterns from the parentheses of its description and splits them at
// spaces; the descriptions here are shown as they are and list their patterns with ";".
// So the dialog's model gets the patterns of the chosen entry directly.
void ApplyPatterns(QFileDialog& dialog, const QStringList& patterns) {
  if (auto* model = dialog.findChild<QFileSystemModel*>()) {
    model->setNameFilterDisables(false);
    model->setNameFilters(patterns);
  }
}

// The extension a filter entry's first pattern names ("*.png" names "png"), or none.
QString ExtensionOf(const QStringList& patterns) {
  if (patterns.isEmpty() || !patterns.first().startsWith(QLatin1String("*."))) return {};
  const QString extension = patterns.first().mid(2);
  return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString()
                                                                                      : extension;
}

}  // namespace

TOpenDialog::TOpenDialog(QWidget* owner) : TOpenDialog(owner, Purpose::Open) {}

TOpenDialog::TOpenDialog(QWidget* owner, Purpose purpose) : owner_(owner), purpose_(purpose) {}

void TOpenDialog::SetFilter(const QString& filter) {
  filter_ = filter;
  entries_.clear();
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    entries_.emplace_back(parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts));
  }
}

bool TOpenDialog::Execute() {
  QFileDialog dialog(owner_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Saving, Qt's dialog asks before it lets an existing file be chosen.
  dialog.setAcceptMode(purpose_ == Purpose::Save ? QFileDialog::AcceptSave
                                                 : QFileDialog::AcceptOpen);
  if (!defaultExt_.isEmpty()) dialog.setDefaultSuffix(defaultExt_);
  dialog.setSizeGripEnabled(true);

  QStringList descriptions;
  for (const auto& entry : entries_) descriptions << entry.first;
  if (!entries_.empty()) {
    const auto chosen = static_cast<std::size_t>(
        std::clamp(filterIndex_, 1, static_cast<int>(entries_.size())) - 1);
    dialog.setNameFilters(descriptions);
    dialog.selectNameFilter(descriptions[static_cast<qsizetype>(chosen)]);
    ApplyPatterns(dialog, entries_[chosen].second);
    // A name typed without an extension takes the chosen type's, when the dialog gives one.
    const auto useExtensionOf = [this, &dialog](const QStringList& patterns) {
      const QString extension = ExtensionOf(patterns);
      if (!defaultExt_.isEmpty())
        dialog.setDefaultSuffix(extension.isEmpty() ? defaultExt_ : extension);
    };
    useExtensionOf(entries_[chosen].second);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [this, &dialog, descriptions, useExtensionOf](const QString& description) {
                       const auto at = descriptions.indexOf(description);
                       if (at >= 0) {
                         const QStringList& patterns =
                             entries_[static_cast<std::size_t>(at)].second;
                         ApplyPatterns(dialog, patterns);
                         useExtensionOf(patterns);
                       }
                     });
  }
  if (!fileName_.isEmpty()) {
    dialog.setDirectory(QFileInfo(fileName_).absolutePath());
    dialog.selectFile(fileName_);
  }
  if (entries_.empty()) {
    // Every file is listed: there is no type to choose.
    for (const char* name : {"fileTypeLabel", "fileTypeCombo"}) {
      if (auto* row = dialog.findChild<QWidget*>(QLatin1String(name))) row->hide();
    }
  }
  Prepare(dialog);
  SizeToFit(dialog, owner_, size_);
  KeepColumnsWhole(dialog);
  const QSize openedAt = dialog.size();

  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (dialog.size() != openedAt) size_ = dialog.size();
  if (!chosen) return false;
  fileName_ = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
  if (!entries_.empty()) {
    filterIndex_ = static_cast<int>(descriptions.indexOf(dialog.selectedNameFilter())) + 1;
    if (filterIndex_ < 1) filterIndex_ = 1;
  }
  return true;
}

}  // namespace vcl
