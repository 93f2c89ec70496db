#include "app/TForm_Veldrin.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Fonts.h"
#include "app/HeightMapCommands.h"
#include "app/ViewFiles.h"
#include "app/reveal/HiddenPictureWindow.h"
#include "generator/Make3DText.h"
#include "inputs/HeightMap.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dialogs/TOpenDialog.h"
#include "vcl/qt/dialogs/TOpenPictureDialog.h"
#include "vcl/qt/dock/TDock97.h"
#include "vcl/qt/dock/TToolWindow97.h"
#include "vcl/qt/dock/TToolbar97.h"
#include "vcl/qt/dock/TToolbarButton97.h"
#include "vcl/qt/files/FileDropTarget.h"
#include "vcl/qt/files/FileKind.h"
#include "vcl/qt/forms/TScrollBox.h"
#include "vcl/qt/image/TImage.h"
#include "vcl/qt/text/TMemo.h"

const QString TForm_Veldrin::kCaption =
    QStringLiteral("Veldrin The-Veldrin-Authors https://example.org/veldrin/");

namespace {

// Fills parent's area with child.
void FillWith(QWidget* parent, QWidget* child) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(child);
}

// Adds an item to menu that runs command through the application's dispatch.
template <class Command>
QAction* AddCommand(QMenu& menu, const QString& text, QObject* context, Command command) {
  QAction* action = menu.addAction(text);
  QObject::connect(action, &QAction::triggered, context,
                   [command] { vcl::Application->Dispatch(command); });
  return action;
}

// Turns a command's click into a call through the application's dispatch.
template <class Handler>
void OnClick(vcl::TToolbarButton97* button, TForm_Veldrin* form, Handler handler) {
  QObject::connect(button, &vcl::TToolbarButton97::clicked, form, [form, button, handler] {
    vcl::Application->Dispatch([form, button, handler] { (form->*handler)(button); });
  });
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TForm_Veldrin::TForm_Veldrin(QWidget* owner) : vcl::TForm(owner) {
  BuildLayout();
  Bitmap_Height = std::make_unique<vcl::TBitmap>();
}

TForm_Veldrin::~TForm_Veldrin() = default;

void TForm_Veldrin::BuildLayout() {
  setWindowTitle(kCaption);
  setFont(fonts::Window());
  // The window's client area; the desktop adds its frame and caption around it.
  move(251, 154);
  resize(642, 461);

  // The dock keeps itself at the top, as wide as the window and as high as its rows;
  // ScrollBox3 takes the rest (PlaceOutputArea). No layout: the window's size and least size
  // stay the user's, whatever the dock's height.
  UpDock = new vcl::TDock97(this);

  Toolbar = new vcl::TToolbar97(QStringLiteral("Toolbar"), UpDock);

  ToolWindow971 = new vcl::TToolWindow97(QStringLiteral("ToolWindow971"), QSize(307, 236), UpDock);
  ScrollBox1 = new vcl::TScrollBox(ToolWindow971->Client());
  FillWith(ToolWindow971->Client(), ScrollBox1);
  Memo_InputText = new vcl::TMemo(ScrollBox1);
  Memo_InputText->setFont(fonts::InputText());
  Memo_InputText->setAccessibleName(QStringLiteral("Input text"));
  Memo_InputText->setAccessibleDescription(QStringLiteral("The text the 3D text is made of"));
  ToolWindow971->setAccessibleDescription(QStringLiteral("Holds the input text"));
  ScrollBox1->Fill(Memo_InputText);

  ToolWindow972 = new vcl::TToolWindow97(QStringLiteral("ToolWindow972"), QSize(307, 236), UpDock);

  ToolbarButton_Text = new vcl::TToolbarButton97(QStringLiteral("Load Text"), Toolbar);
  Toolbar->AddButton(ToolbarButton_Text);
  ToolbarButton_LoadHeight = new vcl::TToolbarButton97(QStringLiteral("Load Height"), Toolbar);
  Toolbar->AddButton(ToolbarButton_LoadHeight);

  textDialog_ = std::make_unique<vcl::TOpenDialog>(this);
  OpenTextDialog = textDialog_.get();
  pictureDialog_ = std::make_unique<vcl::TOpenPictureDialog>(this);
  OpenPictureDialog = pictureDialog_.get();

  ScrollBox2 = new vcl::TScrollBox(ToolWindow972->Client());
  FillWith(ToolWindow972->Client(), ScrollBox2);
  auto* imageArea = new QWidget;
  Image_Input = new vcl::TImage(imageArea);
  Image_Input->setGeometry(0, -4, 105, 105);
  Image_Input->setAccessibleName(QStringLiteral("Height map"));
  ToolWindow972->setAccessibleDescription(QStringLiteral("Holds the height map"));
  imageArea->resize(105, 105 - 4);
  ScrollBox2->setWidget(imageArea);

  ToolbarButton_Make3D = new vcl::TToolbarButton97(QStringLiteral("Make 3D Text"), Toolbar);
  Toolbar->AddButton(ToolbarButton_Make3D);

  ScrollBox3 = new vcl::TScrollBox(this);
  Memo_Output = new vcl::TMemo(ScrollBox3);
  Memo_Output->setFont(fonts::Output());
  ScrollBox3->Fill(Memo_Output);
  Memo_Output->setAccessibleName(QStringLiteral("3D text output"));
  Memo_Output->setAccessibleDescription(
      QStringLiteral("The 3D text made so far, one line for each row of the height map"));
  Memo_Output->Lines().SetTextStr("Memo_Output\r\n");
  Memo_Output->Refresh();

  UpDock->InsertBar(Toolbar, 0, 0);
  UpDock->InsertBar(ToolWindow971, 1, 0);
  UpDock->InsertBar(ToolWindow972, 1, 320);
  connect(UpDock, &vcl::TDock97::HeightChanged, this, [this] { PlaceOutputArea(); });
  PlaceOutputArea();

  OnClick(ToolbarButton_Text, this, &TForm_Veldrin::ToolbarButton_TextClick);
  OnClick(ToolbarButton_LoadHeight, this, &TForm_Veldrin::ToolbarButton_LoadHeightClick);
  OnClick(ToolbarButton_Make3D, this, &TForm_Veldrin::ToolbarButton_Make3DClick);
  OnClose = [this](QObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };

  // Beyond the commands: files from other programs, the views' text out to files, and the
  // height map's own commands.
  new vcl::FileDropTarget(this, [this](const QStringList& paths) { OpenFiles(paths); });
  AddContextMenus();
}

void TForm_Veldrin::AddContextMenus() {
  viewFiles_ = std::make_unique<ViewFiles>(this);
  for (vcl::TMemo* view : {Memo_InputText, Memo_Output}) {
    view->OnContextPopup = [this, view](QMenu& menu) {
      AddCommand(menu, QStringLiteral("Show &Hidden Picture…"), this,
                 [this, view] { ShowHiddenPicture(*view, this); });
      AddCommand(menu, QStringLiteral("Save &As…"), this,
                 [this, view] { viewFiles_->SaveAs(*view); });
      if (view != Memo_Output) return;
      AddCommand(menu, QStringLiteral("Export &Image…"), this,
                 [this, view] { viewFiles_->ExportImage(*view); });
    };
  }

  heightMapCommands_ = std::make_unique<HeightMapCommands>(
      this, [this] { return Bitmap_Height.get(); }, [this] { ShowHeightMap(); });
  HeightMapCommands* commands = heightMapCommands_.get();
  Image_Input->OnContextPopup = [this, commands](QMenu& menu) {
    AddCommand(menu, QStringLiteral("Open &Picture…"), this,
               [commands] { commands->OpenPicture(); });
    AddCommand(menu, QStringLiteral("Height from &Words…"), this,
               [commands] { commands->HeightFromWords(); });
    const bool empty = Bitmap_Height == nullptr || Bitmap_Height->Empty();
    AddCommand(menu, QStringLiteral("&Invert Heights"), this, [commands] {
      commands->InvertHeights();
    })->setEnabled(!empty);
    AddCommand(menu, QStringLiteral("&Save Height As…"), this, [commands] {
      commands->SaveHeightAs();
    })->setEnabled(!empty);
  };
  // The same menu beside the picture, anywhere in its pane.
  ScrollBox2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ScrollBox2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    Image_Input->PopupMenu(ScrollBox2->viewport()->mapToGlobal(at));
  });
  // Tab goes from the input view to the output view, then to the height map.
  setTabOrder(Memo_InputText, Memo_Output);
  setTabOrder(Memo_Output, Image_Input);
}

void TForm_Veldrin::PlaceOutputArea() {
  // Below the dock, down to nothing; a dock higher than the window is cut off at its bottom.
  const int top = UpDock->height();
  ScrollBox3->setGeometry(0, top, width(), std::max(height() - top, 0));
}

void TForm_Veldrin::resizeEvent(QResizeEvent* event) {
  vcl::TForm::resizeEvent(event);
  // The dock has followed the window's width already.
  if (UpDock != nullptr && ScrollBox3 != nullptr) PlaceOutputArea();
}

void TForm_Veldrin::ToolbarButton_TextClick(QObject*) {
  if (!OpenTextDialog->Execute()) return;
  LoadTextFile(OpenTextDialog->FileName());
}

void TForm_Veldrin::LoadTextFile(const QString& path) {
  // No repainting while the text is set.
  Memo_InputText->setUpdatesEnabled(false);
  struct Repaint {
    vcl::TMemo* memo;
    ~Repaint() { memo->setUpdatesEnabled(true); }
  } repaint{Memo_InputText};
  Memo_InputText->Lines().LoadFromFile(LocalPath(path));
}

void TForm_Veldrin::ToolbarButton_LoadHeightClick(QObject*) {
  if (!OpenPictureDialog->Execute()) return;
  LoadHeightFile(OpenPictureDialog->FileName());
}

void TForm_Veldrin::LoadHeightFile(const QString& path) {
  if (!Bitmap_Height) return;
  inputs::LoadHeightMap(LocalPath(path), *Bitmap_Height);
  ShowHeightMap();
}

void TForm_Veldrin::OpenFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    // The full path, as the dialogs give it, for the error message.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    vcl::Application->Dispatch([this, fullPath] {
      const vcl::FileKindReading reading = vcl::KindOfFile(fullPath);
      switch (reading.kind) {
        case vcl::FileKind::BmpPicture:
          LoadHeightFile(fullPath);
          break;
        case vcl::FileKind::Picture:
          heightMapCommands_->LoadPicture(fullPath);
          break;
        case vcl::FileKind::Text:
          LoadTextFile(fullPath);
          break;
        case vcl::FileKind::Neither:
          throw vcl::Exception::NeitherPictureNorText(fullPath.toStdString(),
                                                      reading.why.toStdString());
      }
    });
  }
}

void TForm_Veldrin::ShowHeightMap() {
  Image_Input->SetGraphic(*Bitmap_Height);
  if (Bitmap_Height->Empty()) return;
  // The view stands at (0, -4): the scroll ranges are its width and its height less 4.
  Image_Input->move(0, -4);
  ScrollBox2->widget()->resize(Bitmap_Height->Width(), Bitmap_Height->Height() - 4);
}

void TForm_Veldrin::ToolbarButton_Make3DClick(QObject*) {
  if (!Bitmap_Height) return;
  const vcl::TBitmap& heightMap = *Bitmap_Height;
  const std::string_view text = Memo_InputText->Lines().GetTextStr();
  // The rows are made and decoded on a second thread while this one puts them into the
  // output view; the window takes no events until all of it is done.
  Memo_Output->AppendInBackground(
      [&heightMap, text](vcl::ByteText& output, const std::function<void()>& rowsWritten) {
        generator::Make3DText(heightMap, text, output, rowsWritten);
      });
}

void TForm_Veldrin::FormClose(QObject*, vcl::TCloseAction&) { Bitmap_Height.reset(); }
