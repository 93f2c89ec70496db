// A form: a top-level window whose close runs its OnClose handler; the first form made
// becomes the application's main window, and closing it ends the program.
#pragma once

#include <QWidget>
#include <functional>

namespace vcl {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QWidget {
  Q_OBJECT
 public:
  explicit TForm(QWidget* parent = nullptr);

  std::function<void(QObject* sender, TCloseAction& action)> OnClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace vcl
