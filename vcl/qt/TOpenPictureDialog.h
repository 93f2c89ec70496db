// The picture-open dialog: the open-file dialog with the picture filter, its first entry
// chosen at first. (A preview beside the file list is to come.)
#pragma once

#include "vcl/qt/TOpenDialog.h"

namespace vcl {

class TOpenPictureDialog : public TOpenDialog {
 public:
  static const QString kFilter;

  explicit TOpenPictureDialog(QWidget* owner);
};

}  // namespace vcl
