// A toolbar's push button: flat, with its caption centred in the window's font. It shows a
// raised edge while the mouse is over it and a sunken one while it is pressed, and clicks
// when the mouse is released over it. The caption is shown as it is: an "&" in it is an
// ampersand, not a shortcut. It takes no keyboard focus and has a fixed size, 96 x 24
// unless set otherwise.
#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QString>

namespace vcl {

class TToolbarButton97 : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kDefaultWidth = 96;
  static constexpr int kDefaultHeight = 24;

  // How the button looks.
  enum class TLook { Flat, Raised, Sunken };

  explicit TToolbarButton97(const QString& caption, QWidget* parent = nullptr);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // QAbstractButton::setText would make a shortcut of an "&"; this one sets the caption.
  void setText(const QString& text) { SetCaption(text); }

  void SetButtonSize(const QSize& size);

  TLook Look() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  bool mouseOver_ = false;
};

}  // namespace vcl
