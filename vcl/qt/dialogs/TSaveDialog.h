// The save-file dialog: the open-file dialog (TOpenDialog) choosing a file to write. Qt's
// dialog asks before it lets the name of an existing file be chosen, so a file is replaced
// only when the user has said yes. The chosen full path, the chosen filter entry and the
// size the user gave the dialog are offered again the next time within the run.
#pragma once

#include "vcl/qt/dialogs/TOpenDialog.h"

namespace vcl {

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(QWidget* owner) : TOpenDialog(owner, Purpose::Save) {}
};

}  // namespace vcl
