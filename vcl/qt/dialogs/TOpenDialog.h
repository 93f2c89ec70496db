// The open-file dialog: Qt's own (not the desktop's native one, so it behaves the same
// everywhere), one file at a time, a typed name of a missing file accepted (it then fails
// when it is opened). Without a filter it lists every file and shows no file-type row. It
// opens large enough to show its list's columns and its filter whole (FileDialogFit). The
// chosen full path, the chosen filter, and the size the user gave the dialog are offered
// again the next time within the run.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

class QFileDialog;

namespace vcl {

class TOpenDialog {
 public:
  explicit TOpenDialog(QWidget* owner);
  virtual ~TOpenDialog() = default;

  // "Description|pattern;pattern|Description|pattern..."; empty lists every file.
  void SetFilter(const QString& filter);
  const QString& Filter() const { return filter_; }
  // The chosen entry of the filter, from 1.
  int FilterIndex() const { return filterIndex_; }

  // The extension given to a chosen name that has none (without the dot); none by default.
  // With one set, a name takes the extension of the chosen filter entry's first pattern
  // instead ("*.png": "png"), where that pattern names one.
  void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }

  // Shows the dialog; true when the user chose a file, whose full path is FileName().
  bool Execute();
  const QString& FileName() const { return fileName_; }

 protected:
  enum class Purpose { Open, Save };
  TOpenDialog(QWidget* owner, Purpose purpose);

  // Lets a derived dialog add to the dialog before it is shown.
  virtual void Prepare(QFileDialog&) {}

 private:
  QWidget* owner_;
  Purpose purpose_ = Purpose::Open;
  QString defaultExt_;
  QString filter_;
  std::vector<std::pair<QString, QStringList>> entries_;  // description, patterns
  int filterIndex_ = 1;
  QString fileName_;
  // The size the user resized the dialog to, invalid until then.
  QSize size_;
};

}  // namespace vcl
