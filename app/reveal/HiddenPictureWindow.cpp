/*
 * Shows the depth hidden in a block in a window of its own, zoomed by buttons, number box,
 * shortcuts or Ctrl and the wheel, and saves it as a PNG. Every zoom ends in SetCellPixels, which
 * holds the size between 1 and largest_ and keeps picture and box in step. The picture holds the
 * current size, and saving reads it from there, so the file has the pixel size shown.
 * ShowHiddenPicture reads the view's text once; the window doesn't follow later edits.
 */
#include "app/reveal/HiddenPictureWindow.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "app/reveal/DepthPicture.h"
#include "reveal/HiddenDepth.h"
#include "reveal/PictureZoom.h"
#include "vcl/errors/Exception.h"
#include "vcl/qt/app/TApplication.h"
#include "vcl/qt/dialogs/TSaveDialog.h"
#include "vcl/qt/files/WholeFileWriter.h"
#include "vcl/qt/image/PngGreyWriter.h"
#include "vcl/qt/text/TMemo.h"

HiddenPictureWindow::HiddenPictureWindow(const reveal::HiddenDepth& depth, QWidget* owner)
    : QWidget(owner, Qt::Window) {
  setWindowTitle(QStringLiteral("Hidden Picture"));
  setAccessibleName(QStringLiteral("Hidden Picture"));
  largest_ = reveal::LargestCellPixels(depth.width, depth.height);
  picture_ = new DepthPicture(depth, std::min(reveal::kDefaultCellPixels, largest_));

  zoomOut_ = new QToolButton;
  zoomOut_->setText(QStringLiteral("−"));
  zoomOut_->setToolTip(QStringLiteral("Zoom out (Ctrl+-)"));
  zoomOut_->setAccessibleName(QStringLiteral("Zoom out"));
  zoomIn_ = new QToolButton;
  zoomIn_->setText(QStringLiteral("+"));
  zoomIn_->setToolTip(QStringLiteral("Zoom in (Ctrl++)"));
  zoomIn_->setAccessibleName(QStringLiteral("Zoom in"));
  cellPixels_ = new QSpinBox;
  cellPixels_->setRange(1, largest_);
  cellPixels_->setValue(picture_->CellPixels());
  cellPixels_->setSuffix(QStringLiteral(" px"));
  cellPixels_->setAccessibleName(QStringLiteral("Pixels a cell"));
  save_ = new QPushButton(QStringLiteral("Save As…"));
  save_->setAccessibleName(QStringLiteral("Save As…"));
  save_->setEnabled(picture_->Columns() > 0);

  scroll_ = new QScrollArea;
  scroll_->setWidget(picture_);
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAccessibleName(QStringLiteral("Picture"));
  // The viewport is watched as well as the picture, so that Ctrl and the wheel also zoom over the
  // bare area around a small picture.
  scroll_->viewport()->installEventFilter(this);
  picture_->installEventFilter(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(zoomOut_);
  bar->addWidget(cellPixels_);
  bar->addWidget(zoomIn_);
  bar->addStretch();
  bar->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);

  connect(zoomOut_, &QToolButton::clicked, this, &HiddenPictureWindow::ZoomOut);
  connect(zoomIn_, &QToolButton::clicked, this, &HiddenPictureWindow::ZoomIn);
  connect(cellPixels_, &QSpinBox::valueChanged, this, &HiddenPictureWindow::SetCellPixels);
  // SaveAs can throw, so it runs through Dispatch instead of straight from the signal.
  connect(save_, &QPushButton::clicked, this,
          [this] { vcl::Application->Dispatch([this] { SaveAs(); }); });
  for (const QKeySequence& keys :
       {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &HiddenPictureWindow::ZoomIn);
  connect(new QShortcut(QKeySequence(QKeySequence::ZoomOut), this), &QShortcut::activated, this,
          &HiddenPictureWindow::ZoomOut);

  // A picture of 640 x 400 opens a window of 680 x 480; one of 2000 x 1500 stops at 900 x 700 and
  // is scrolled.
  resize(std::clamp(picture_->width() + 40, 320, 900),
         std::clamp(picture_->height() + 80, 200, 700));
}

HiddenPictureWindow::~HiddenPictureWindow() = default;

int HiddenPictureWindow::CellPixels() const { return picture_->CellPixels(); }

void HiddenPictureWindow::SetCellPixels(int cellPixels) {
  cellPixels = std::clamp(cellPixels, 1, largest_);
  picture_->SetCellPixels(cellPixels);
  // setValue emits valueChanged and so comes back here once; by then picture and box both hold the
  // value, and the second call changes nothing.
  if (cellPixels_->value() != cellPixels) cellPixels_->setValue(cellPixels);
}

void HiddenPictureWindow::ZoomIn() { SetCellPixels(reveal::ZoomedIn(CellPixels(), largest_)); }

void HiddenPictureWindow::ZoomOut() { SetCellPixels(reveal::ZoomedOut(CellPixels())); }

void HiddenPictureWindow::SaveAs() {
  if (!dialog_) {
    dialog_ = std::make_unique<vcl::TSaveDialog>(this);
    dialog_->SetFilter(QStringLiteral("PNG image (*.png)|*.png"));
    dialog_->SetDefaultExt(QStringLiteral("png"));
  }
  if (!dialog_->Execute()) return;
  SavePicture(dialog_->FileName());
}

void HiddenPictureWindow::SavePicture(const QString& path) const {
  const int cell = CellPixels();
  // Multiplied as long long so that a large product cannot overflow before the limit is checked;
  // the casts to int below rely on that check.
  const long long width = static_cast<long long>(picture_->Columns()) * cell;
  const long long height = static_cast<long long>(picture_->Rows()) * cell;
  if (width == 0 || height == 0) {
    throw vcl::Exception(vcl::Exception::Kind::PictureTooLarge,
                         "There is no picture to save: nothing is hidden in no cells");
  }
  if (width > reveal::kMaxPictureSide || height > reveal::kMaxPictureSide) {
    throw vcl::Exception(vcl::Exception::Kind::PictureTooLarge,
                         "The picture would be " + std::to_string(width) + " × " +
                             std::to_string(height) + " pixels; a picture can be at most " +
                             std::to_string(reveal::kMaxPictureSide) +
                             " pixels a side. Zoom out, or select a smaller part of the block");
  }
  // The PNG is made in memory (it is compressed, and no larger than the view's text), then
  // written whole.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    vcl::PngGreyWriter writer(buffer, static_cast<int>(width), static_cast<int>(height),
                              vcl::PngGreyWriter::kMaxCompression);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    const QImage& greys = picture_->Greys();
    for (int i = 0; i < picture_->Rows(); ++i) {
      // Each row of cells is scaled once and written cell times: 120 x 40 cells at 8 pixels make
      // 320 rows of 960 pixels.
      reveal::ScaleRow({greys.constScanLine(i), static_cast<std::size_t>(picture_->Columns())},
                       cell, row.data());
      for (int k = 0; k < cell; ++k) writer.WriteRow(row.data());
    }
    writer.Finish();
  }
  // The path is first touched here, so an error while encoding leaves an existing file as it was.
  vcl::WriteWholeFile(path,
                      std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

bool HiddenPictureWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      // Only the sign counts, so one event is one zoom step however far the wheel turned.
      const int steps = wheel->angleDelta().y();
      if (steps > 0) ZoomIn();
      if (steps < 0) ZoomOut();
      wheel->accept();
      // Accepted and filtered, the event stops here; otherwise it would go on from the picture to
      // the viewport, whose filter would zoom a second time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ShowHiddenPicture(vcl::TMemo& view, QWidget* owner) {
  // Without a selection the whole text is read. bytes is a named string because the string_view
  // points into it during the call.
  std::string bytes = view.SelectedBytes();
  const reveal::HiddenDepth depth =
      reveal::ReadHiddenDepth(bytes.empty() ? view.Lines().GetTextStr() : std::string_view(bytes));
  auto* window = new HiddenPictureWindow(depth, owner);
  // No pointer to the window is kept, so it deletes itself on close, or goes with its owner if
  // that goes first.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->raise();
  window->activateWindow();
}
