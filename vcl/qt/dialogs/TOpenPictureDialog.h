// The picture-open dialog: the open-file dialog with the picture filter, its first entry
// chosen at first, and a preview (PreviewPane) to the right of the file list showing
// the picture of the file the list highlights: clicked, reached with the arrow keys, typed
// into the name field, or offered from the last time.
#pragma once

#include "vcl/qt/dialogs/TOpenDialog.h"

namespace vcl {

class TOpenPictureDialog : public TOpenDialog {
 public:
  static const QString kFilter;

  explicit TOpenPictureDialog(QWidget* owner);

 protected:
  void Prepare(QFileDialog& dialog) override;
};

}  // namespace vcl
