/*
 * Turns what the user types and picks into a height map, redrawn on each change. A change in a
 * control reaches Redraw, which reads the controls through Settings, draws map_ and hands it to
 * the preview; Run returns that same map_, so the caller gets what was last previewed. Show goes
 * the other way, from settings to controls, with showing_ holding back the redraws until the end.
 * An accepted Run stores its settings in a static shared by the dialogs of the run, and the next
 * Run or constructor starts from them.
 */
#include "app/heights/WordsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/heights/MapPreview.h"
#include "generator/DepthLevel.h"
#include "vcl/qt/image/BitmapImage.h"

namespace {

// The settings kept from one OK to the next dialog within the run, held without a QFont,
// which must not outlive the application.
struct KeptSettings {
  QString text;
  QString family;
  bool bold = true;
  int width = 0;
  int height = 0;
  int letterLevel = 0;
  int backgroundLevel = 0;
};

// Empty until the first OK, which is how LastSettings knows to leave the defaults alone.
std::optional<KeptSettings>& Kept() {
  static std::optional<KeptSettings> kept;
  return kept;
}

WordsMapSettings LastSettings() {
  WordsMapSettings settings = DefaultWordsMapSettings();
  if (const std::optional<KeptSettings>& kept = Kept()) {
    settings.text = kept->text;
    settings.font = QFont(kept->family);
    settings.font.setBold(kept->bold);
    settings.width = kept->width;
    settings.height = kept->height;
    settings.letterLevel = kept->letterLevel;
    settings.backgroundLevel = kept->backgroundLevel;
  }
  return settings;
}

void Keep(const WordsMapSettings& settings) {
  // The values go in by position, so they must follow the order of KeptSettings' fields. Of the
  // font only family and boldness are kept, as the map's size decides how large the letters are.
  Kept() =
      KeptSettings{settings.text,   settings.font.family(), settings.font.bold(),    settings.width,
                   settings.height, settings.letterLevel,   settings.backgroundLevel};
}

// The nine levels, nearest first.
QComboBox* LevelBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  // Rows run opposite to levels, so level 8 is row 0 and level 0 is row 8; the level travels as
  // the item's data, and Settings reads that, not the row.
  for (int level = generator::NearestLevel; level >= 0; --level) {
    QString name = QString::number(level);
    if (level == generator::NearestLevel) name = WordsDialog::tr("%1 (nearest)").arg(level);
    if (level == 0) name = WordsDialog::tr("%1 (farthest)").arg(level);
    box->addItem(name, level);
  }
  return box;
}

QSpinBox* CellsBox(QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(WordsDialog::kMinCells, WordsDialog::kMaxCells);
  box->setSuffix(WordsDialog::tr(" cells"));
  return box;
}

void SetLevel(QComboBox* box, int level) {
  // Clamped because findData gives -1 for a level without a row, which would leave the box with
  // nothing chosen: 12 becomes 8 and lands on row 0.
  const int index = box->findData(std::clamp(level, 0, generator::NearestLevel));
  box->setCurrentIndex(index);
}

}  // namespace

WordsDialog::WordsDialog(QWidget* parent)
    : QDialog(parent),
      words_(new QPlainTextEdit(this)),
      font_(new QFontComboBox(this)),
      bold_(new QCheckBox(tr("&Bold"), this)),
      width_(CellsBox(this)),
      height_(CellsBox(this)),
      letterLevel_(LevelBox(this)),
      backgroundLevel_(LevelBox(this)),
      preview_(new MapPreview(this)) {
  setWindowTitle(tr("Height from Words"));

  // Tab moves on, so that the dialog works from the keyboard alone; Return makes a new line.
  words_->setTabChangesFocus(true);
  words_->setFixedHeight(words_->fontMetrics().lineSpacing() * 4 + 2 * words_->frameWidth() + 8);

  words_->setAccessibleName(tr("Words"));
  font_->setAccessibleName(tr("Font"));
  bold_->setAccessibleName(tr("Bold"));
  width_->setAccessibleName(tr("Width in cells"));
  height_->setAccessibleName(tr("Height in cells"));
  letterLevel_->setAccessibleName(tr("Depth of the letters"));
  backgroundLevel_->setAccessibleName(tr("Depth of the background"));
  preview_->setAccessibleName(tr("Preview"));

  auto* form = new QFormLayout;
  const auto addRow = [this, form](const QString& text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    form->addRow(label, field);
  };
  addRow(tr("&Words:"), words_);
  addRow(tr("&Font:"), font_);
  form->addRow(QString(), bold_);
  addRow(tr("W&idth:"), width_);
  addRow(tr("&Height:"), height_);
  addRow(tr("&Letters' depth:"), letterLevel_);
  addRow(tr("Bac&kground depth:"), backgroundLevel_);
  auto* previewLabel = new QLabel(tr("Preview:"), this);
  previewLabel->setBuddy(preview_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(previewLabel);
  layout->addWidget(preview_, 1);
  layout->addWidget(buttons);

  setTabOrder(words_, font_);
  setTabOrder(font_, bold_);
  setTabOrder(bold_, width_);
  setTabOrder(width_, height_);
  setTabOrder(height_, letterLevel_);
  setTabOrder(letterLevel_, backgroundLevel_);
  setTabOrder(backgroundLevel_, buttons);

  // Fills the controls before the signals are connected and draws the first map, so Map() is valid
  // even before Run.
  Show(LastSettings());

  connect(words_, &QPlainTextEdit::textChanged, this, &WordsDialog::Redraw);
  connect(font_, &QFontComboBox::currentFontChanged, this, &WordsDialog::Redraw);
  connect(bold_, &QCheckBox::toggled, this, &WordsDialog::Redraw);
  connect(width_, &QSpinBox::valueChanged, this, &WordsDialog::Redraw);
  connect(height_, &QSpinBox::valueChanged, this, &WordsDialog::Redraw);
  connect(letterLevel_, &QComboBox::currentIndexChanged, this, &WordsDialog::Redraw);
  connect(backgroundLevel_, &QComboBox::currentIndexChanged, this, &WordsDialog::Redraw);
}

std::optional<vcl::TBitmap> WordsDialog::Run() {
  // Starts again from the last OK, dropping edits left by a cancelled run of the same dialog.
  Show(LastSettings());
  words_->setFocus();
  words_->selectAll();
  if (exec() != QDialog::Accepted) return std::nullopt;
  Keep(Settings());
  // No redraw is needed: each change has already drawn map_ from the controls.
  return map_;
}

WordsMapSettings WordsDialog::Settings() const {
  WordsMapSettings settings;
  settings.text = words_->toPlainText();
  settings.font = font_->currentFont();
  // The check box alone decides the weight, whatever the combo box's font carries.
  settings.font.setBold(bold_->isChecked());
  settings.width = width_->value();
  settings.height = height_->value();
  settings.letterLevel = letterLevel_->currentData().toInt();
  settings.backgroundLevel = backgroundLevel_->currentData().toInt();
  return settings;
}

void WordsDialog::Show(const WordsMapSettings& settings) {
  // Without the flag each control that changes would draw a map, up to seven, of half old and half
  // new settings. It must be cleared before Redraw, which returns at once while it is set.
  showing_ = true;
  words_->setPlainText(settings.text);
  font_->setCurrentFont(settings.font);
  bold_->setChecked(settings.font.bold());
  width_->setValue(settings.width);
  height_->setValue(settings.height);
  SetLevel(letterLevel_, settings.letterLevel);
  SetLevel(backgroundLevel_, settings.backgroundLevel);
  showing_ = false;
  Redraw();
}

void WordsDialog::Redraw() {
  if (showing_) return;
  map_ = DrawWordsHeightMap(Settings());
  preview_->SetImage(vcl::BitmapImage(map_));
}
