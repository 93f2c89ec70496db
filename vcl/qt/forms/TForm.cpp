/*
 * Registers an accessibility factory and, when an Application exists, offers it the form as main
 * form; closing runs OnClose, through Application's Dispatch if there is one.
 */
#include "vcl/qt/forms/TForm.h"

#include <QCloseEvent>

#include "vcl/qt/accessible/Accessibility.h"
#include "vcl/qt/app/TApplication.h"

namespace vcl {

TForm::TForm(QWidget* parent) : QWidget(parent) {
  QAccessible::installFactory(DescribeAs<TForm, QAccessible::Window>);
  if (Application != nullptr) Application->SetMainForm(this);
}

void TForm::closeEvent(QCloseEvent* event) {
  // The main window always closes: there is no close query.
  TCloseAction action = TCloseAction::caHide;
  if (OnClose && Application != nullptr) {
    Application->Dispatch([&] { OnClose(this, action); });
  } else if (OnClose) {
    OnClose(this, action);
  }
  // The action is not read after the handler, so even caNone lets the close go on.
  event->accept();
}

}  // namespace vcl
