// Where the main window's widgets stand, written to a file for the end-to-end tests, which
// drive the program in a real X server and need to know where to click: the views, the
// toolbar's buttons, the bars and their grips. Made only when the environment variable
// VELDRIN_GEOMETRY_FILE names a file; the program is otherwise untouched by it.
//
// The file is written once the main window has been shown, and written again whenever one
// of the widgets moves, changes size, shows, hides or changes window (a bar floats or docks).
// Each write replaces the file whole, so that a reader never sees half of it. One line a
// shown widget:
//
//   NAME X Y WIDTH HEIGHT WINDOW
//
// NAME is the form's name for the widget (Memo_Output, ToolbarButton_Make3D, ToolWindow972,
// …); X, Y, WIDTH and HEIGHT, in pixels, are its place in the client area of the window it
// is in; WINDOW is that window's X id, in decimal (the main window's, or a floating bar's).
// A docked bar adds a line NAME.Grip for its grip, a floating bar NAME.Caption for its
// caption bar.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QWidget;
class TForm_Veldrin;

class GeometryReport : public QObject {
  Q_OBJECT
 public:
  // The report VELDRIN_GEOMETRY_FILE asks for, or nullptr when it is unset or empty.
  static std::unique_ptr<GeometryReport> FromEnvironment(TForm_Veldrin& form);

  // Reports form's widgets to the file at path.
  GeometryReport(TForm_Veldrin& form, const QString& path);
  ~GeometryReport() override;

  // The report's lines as the widgets stand now; empty while the form is hidden.
  QString Text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QString name;
    QPointer<QWidget> widget;
  };

  // Writes the file at the next turn of the event loop, once for all that changed meanwhile.
  void Schedule();
  void Write();

  QPointer<TForm_Veldrin> form_;
  QString path_;
  std::vector<Entry> entries_;
  bool scheduled_ = false;
  QString written_;
};
