#include "vcl/qt/dialogs/preview/PreviewPane.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "vcl/qt/dialogs/preview/PictureFile.h"

namespace vcl {

namespace {

// The framed area the picture is drawn in.
class PictureFrame : public QFrame {
 public:
  explicit PictureFrame(const PreviewPane& preview, QWidget* parent)
      : QFrame(parent), preview_(preview) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    if (preview_.Picture().isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(preview_.PictureRect(), preview_.Picture());
  }

 private:
  const PreviewPane& preview_;
};

// The width a window needs for a window manager to show its title whole in the title bar:
// the title in a bold title font, and beside it the window's icon and its buttons to
// minimise, maximise and close it, each a square as high as the title bar. Window managers
// draw title bars with fonts and margins of their own, so the room is generous: a quarter
// more for the title, and one more square.
int WidthForTitle(const QWidget& window) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  QStyleOptionTitleBar bar;
  bar.initFrom(&window);
  bar.titleBarFlags = window.windowFlags();
  const int square = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window),
                              metrics.height());
  const int title = metrics.horizontalAdvance(window.windowTitle());
  return title + title / 4 + 5 * square;
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picturePreview"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("pictureCaption"));
  button_ = new QToolButton(this);
  button_->setText(QStringLiteral("…"));
  button_->setToolTip(QStringLiteral("プレビュー"));
  // Read by a screen reader by what it opens, not as an ellipsis.
  button_->setAccessibleName(button_->toolTip());
  area_ = new PictureFrame(*this, this);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(caption_, 1);
  top->addWidget(button_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(top);
  column->addWidget(area_, 1);

  connect(button_, &QToolButton::clicked, this, &PreviewPane::OpenPreviewWindow);
  SetPicture(QImage());
}

void PreviewPane::ShowFile(const QString& path) { SetPicture(ReadPictureFile(path)); }

void PreviewPane::SetPicture(const QImage& picture) {
  picture_ = picture;
  caption_->setText(Caption());
  button_->setEnabled(!picture_.isNull());
  area_->update();
  emit PictureChanged();
}

QString PreviewPane::Caption() const {
  // "画像:" and then the size, or "(なし)" when there is no picture.
  const QString label = QStringLiteral("画像:");
  if (picture_.isNull()) return label + QStringLiteral("(なし)");
  return label + QStringLiteral(" (%1x%2)").arg(picture_.width()).arg(picture_.height());
}

QRect PreviewPane::PictureRect() const { return FitInto(picture_.size(), area_->contentsRect()); }

QRect PreviewPane::FitInto(QSize picture, QRect area) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  QSize size = picture;
  if (size.width() > area.width() || size.height() > area.height()) {
    size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    // A very thin picture keeps at least one pixel across.
    size = size.expandedTo(QSize(1, 1));
  }
  return {area.left() + (area.width() - size.width()) / 2,
          area.top() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

void PreviewPane::OpenPreviewWindow() {
  if (picture_.isNull()) return;
  if (window_ != nullptr) window_->close();

  auto* window = new QDialog(this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("プレビュー"));
  window->setSizeGripEnabled(true);
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("previewPicture"));
  label->setPixmap(QPixmap::fromImage(picture_));
  label->resize(picture_.size());
  auto* scroll = new QScrollArea;
  scroll->setWidget(label);
  scroll->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  // The picture's size, but wide enough for the title bar to show the title whole, and no
  // more than most of the screen; larger pictures scroll.
  QSize wanted = picture_.size() + QSize(2 * scroll->frameWidth(), 2 * scroll->frameWidth());
  wanted = wanted.expandedTo(QSize(std::max(160, WidthForTitle(*window)), 120));
  if (const QScreen* screen =
          this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen()) {
    const QSize most = screen->availableSize() * 4 / 5;
    wanted = wanted.boundedTo(most);
  }
  window->resize(wanted);
  window_ = window;
  window->open();
}

}  // namespace vcl
