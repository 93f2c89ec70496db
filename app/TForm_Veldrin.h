// The main window: a dock with the toolbar and the two panes (the input text and the
// height map), the output view below, the two file dialogs, and the height map itself.
#pragma once

#include <QStringList>
#include <memory>

#include "vcl/image/TBitmap.h"
#include "vcl/qt/forms/TForm.h"

class HeightMapCommands;
class ViewFiles;

namespace vcl {
class TDock97;
class TImage;
class TMemo;
class TOpenDialog;
class TOpenPictureDialog;
class TScrollBox;
class TToolbar97;
class TToolbarButton97;
class TToolWindow97;
}  // namespace vcl

class TForm_Veldrin : public vcl::TForm {
  Q_OBJECT
 public:
  // The caption: the program's name, its authors and its home page.
  static const QString kCaption;

  explicit TForm_Veldrin(QWidget* owner = nullptr);
  ~TForm_Veldrin() override;

  // The components, in the order of the window's design.
  vcl::TDock97* UpDock = nullptr;
  vcl::TToolbar97* Toolbar = nullptr;
  vcl::TToolWindow97* ToolWindow971 = nullptr;
  vcl::TScrollBox* ScrollBox1 = nullptr;
  vcl::TMemo* Memo_InputText = nullptr;
  vcl::TToolWindow97* ToolWindow972 = nullptr;
  vcl::TToolbarButton97* ToolbarButton_Text = nullptr;
  vcl::TToolbarButton97* ToolbarButton_LoadHeight = nullptr;
  vcl::TOpenDialog* OpenTextDialog = nullptr;
  vcl::TOpenPictureDialog* OpenPictureDialog = nullptr;
  vcl::TScrollBox* ScrollBox2 = nullptr;
  vcl::TImage* Image_Input = nullptr;
  vcl::TToolbarButton97* ToolbarButton_Make3D = nullptr;
  vcl::TScrollBox* ScrollBox3 = nullptr;
  vcl::TMemo* Memo_Output = nullptr;

  // The commands and the close handler.
  void ToolbarButton_TextClick(QObject* sender);
  void ToolbarButton_LoadHeightClick(QObject* sender);
  void FormClose(QObject* sender, vcl::TCloseAction& action);
  void ToolbarButton_Make3DClick(QObject* sender);

  const vcl::TBitmap* HeightMap() const { return Bitmap_Height.get(); }

  // Loads files given from outside (the command line, a drop), each as its kind: a BMP
  // picture as "Load Height" loads the file chosen in its dialog, a picture of another
  // format Qt reads as "Open Picture…" loads it, a text as "Load Text" does; a file that is
  // neither is refused with a message naming it, and nothing is loaded from it. Each file is
  // a command of its own: one that fails shows its error and the others go on.
  void OpenFiles(const QStringList& paths);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLayout();
  // The views' and the image view's own context menu items.
  void AddContextMenus();
  // Puts ScrollBox3 in the client area below the dock.
  void PlaceOutputArea();
  void ShowHeightMap();
  // The commands' work once their dialog has given a file.
  void LoadTextFile(const QString& path);
  void LoadHeightFile(const QString& path);

  std::unique_ptr<vcl::TOpenDialog> textDialog_;
  std::unique_ptr<vcl::TOpenPictureDialog> pictureDialog_;
  std::unique_ptr<vcl::TBitmap> Bitmap_Height;
  std::unique_ptr<ViewFiles> viewFiles_;
  std::unique_ptr<HeightMapCommands> heightMapCommands_;
};
