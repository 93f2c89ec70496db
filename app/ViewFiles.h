// The views' text out to files, from their context menus: "Save As…" writes a view's text,
// "Export Image…" draws the output view's block into a PNG picture. Each runs as a command:
// an error ends it and is shown, and nothing is left half written.
#pragma once

#include <memory>

class QString;
class QWidget;

namespace vcl {
class TMemo;
class TSaveDialog;
}  // namespace vcl

class ViewFiles {
 public:
  // The file types of "Save As…", in the order its dialog lists them.
  enum class TextType { ShiftJis = 1, Utf8 = 2 };

  explicit ViewFiles(QWidget* owner);
  ~ViewFiles();
  ViewFiles(const ViewFiles&) = delete;
  ViewFiles& operator=(const ViewFiles&) = delete;

  // Asks for a file and a type, then writes the view's text as that type: "Shift-JIS text"
  // is the view's bytes exactly (code page 932, CR LF line breaks), "UTF-8 text" what the
  // view shows, as UTF-8 with LF line breaks (a byte no character shows is U+FFFD).
  void SaveAs(vcl::TMemo& view);
  // Writes the view's text as the type to path, whole or not at all.
  static void WriteText(vcl::TMemo& view, TextType type, const QString& path);

  // Asks for a file, then draws the view's selection, or all of its text when nothing is
  // selected, into a PNG picture there.
  void ExportImage(vcl::TMemo& view);

 private:
  QWidget* owner_;
  std::unique_ptr<vcl::TSaveDialog> textDialog_;
  std::unique_ptr<vcl::TSaveDialog> imageDialog_;
};
