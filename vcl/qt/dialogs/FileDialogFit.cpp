#include "vcl/qt/dialogs/FileDialogFit.h"

#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace vcl {

namespace {

// The detail list's columns after the name.
constexpr std::array<int, 3> kDetailColumns = {1, 2, 3};  // Size, Type, Date Modified
// How many of the folder's files are looked at to foresee the columns' widths before the
// dialog is shown; files past them widen the columns once they are listed.
constexpr int kFilesForeseen = 1000;
// The places list is narrowed to no less than this on a narrow screen.
constexpr int kLeastSidebarWidth = 100;
// The height the file list (in either view) is measured at. Qt's list asks for thirty rows as
// high as its first row, or for 300 pixels while it has no row. At first it has none, as its
// folder is read once the dialog is shown; but the row of a file offered again is there at
// once, and the dialog would open taller after each choice. Measured at one height, it opens
// alike either way.
constexpr int kListHeight = 300;

// Room beside a cell's text: the item's own margins as the style draws them, and a gap to
// the next column.
int CellPadding(const QWidget& view) {
  return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 8;
}

// What the four columns will show for the first files of folder, formatted
// as Qt's file system model formats them (the type by the name's extension only, so that no
// file is read; a file whose type only its content tells widens its column when listed).
std::array<QStringList, 4> ForeseenTexts(const QString& folder) {
  std::array<QStringList, 4> texts;
  const QLocale locale = QLocale::system();
  const QMimeDatabase types;
  QDirIterator files(folder, QDir::Files | QDir::Hidden);
  for (int n = 0; n < kFilesForeseen && files.hasNext(); ++n) {
    const QFileInfo file(files.next());
    texts[0] << file.fileName();
    texts[1] << locale.formattedDataSize(file.size());
    const QMimeType type = types.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    texts[2] << (type.comment().isEmpty() ? type.name() : type.comment());
    texts[3] << locale.toString(file.lastModified(), QLocale::ShortFormat);
  }
  return texts;
}

int WidestText(const QFontMetrics& metrics, const QStringList& texts) {
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

// Widens column to at least `width` and to its header's own text.
void WidenColumn(QHeaderView& header, int column, int width) {
  const int wanted = std::max({width, header.sectionSizeHint(column), header.sectionSize(column)});
  if (wanted > header.sectionSize(column)) header.resizeSection(column, wanted);
}

// Has every layout of the dialog work its sizes out afresh from its widgets'. Without this,
// a layout keeps the sizes its widgets had, until the event loop has passed a change up
// from layout to layout.
void InvalidateLayouts(QWidget& dialog) {
  for (QWidget* widget : dialog.findChildren<QWidget*>()) widget->updateGeometry();
  for (QLayout* layout : dialog.findChildren<QLayout*>()) layout->invalidate();
}

// A widget's own least and largest sizes, while the dialog's size is worked out with the
// widget held to others.
struct HeldSize {
  QPointer<QWidget> widget;
  QSize least;
  QSize most;
};

}  // namespace

QSize OpenSize(QSize wanted, QSize remembered, QSize least, QSize available) {
  const QSize size = remembered.isValid() && !remembered.isEmpty() ? remembered : wanted;
  return size.expandedTo(least).boundedTo(available);
}

QSize FittingSize(QFileDialog& dialog, int widthLimit) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  auto* filter = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (tree == nullptr || dialog.layout() == nullptr) return dialog.sizeHint();
  dialog.ensurePolished();

  // The columns, for what the folder holds now.
  QHeaderView& header = *tree->header();
  const std::array<QStringList, 4> texts = ForeseenTexts(dialog.directory().absolutePath());
  const QFontMetrics metrics(tree->font());
  const int padding = CellPadding(*tree);
  for (const int column : kDetailColumns) {
    WidenColumn(header, column,
                WidestText(metrics, texts[static_cast<std::size_t>(column)]) + padding);
  }
  const int sidebarNeeds =
      sidebar != nullptr ? sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + padding : 0;
  const auto listWidth = [&header, tree] {
    int width = 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < header.count(); ++column) {
      if (!header.isSectionHidden(column)) width += header.sectionSize(column);
    }
    return width;
  };

  // The dialog's layout tells the size once the list, the places and the filter entry are
  // held to the widths they need, and the list's views to their height; those holds are let
  // go again, so the user can still make the dialog smaller (or the list taller).
  const auto measure = [&](int sidebarWidth) {
    std::vector<HeldSize> held;
    const auto keep = [&held](QWidget& widget) {
      held.push_back({&widget, widget.minimumSize(), widget.maximumSize()});
    };
    const auto holdWidth = [&keep](QWidget* widget, int width) {
      if (widget == nullptr) return;
      keep(*widget);
      widget->setMinimumWidth(std::max(width, widget->minimumWidth()));
    };
    const auto holdHeight = [&keep](QWidget* widget, int height) {
      if (widget == nullptr) return;
      keep(*widget);
      widget->setFixedHeight(height);
    };
    holdWidth(tree, listWidth());
    holdWidth(sidebar, sidebarWidth);
    if (filter != nullptr && filter->isVisibleTo(&dialog)) {
      holdWidth(filter, filter->sizeHint().width());
    }
    // Both views: the hidden one counts towards the height of the stack that shows either.
    holdHeight(tree, kListHeight);
    holdHeight(list, kListHeight);
    InvalidateLayouts(dialog);
    const QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    // The places and the list share the splitter as they need it.
    if (splitter != nullptr && splitter->count() == 2) {
      splitter->setSizes(
          {splitter->widget(0)->sizeHint().width(), splitter->widget(1)->sizeHint().width()});
    }
    // Let go in the reverse order, so that a widget held twice gets its own sizes back.
    for (auto own = held.rbegin(); own != held.rend(); ++own) {
      if (own->widget == nullptr) continue;
      own->widget->setMinimumSize(own->least);
      own->widget->setMaximumSize(own->most);
    }
    InvalidateLayouts(dialog);
    return wanted;
  };

  QSize wanted = measure(sidebarNeeds);
  const int over = wanted.width() - widthLimit;
  if (over > 0) {
    // Too wide for the screen: the names column gives up the room its names do not need
    // (Qt makes it wide for long names), then the places list what it can.
    const int iconWidth = tree->iconSize().isValid()
                              ? tree->iconSize().width()
                              : tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    const int namesNeed = WidestText(metrics, texts[0]) + iconWidth + padding;
    const int name = header.sectionSize(0);
    const int fromNames = std::clamp(name - namesNeed, 0, over);
    header.resizeSection(0, name - fromNames);
    const int sidebarLeast = std::min(sidebarNeeds, kLeastSidebarWidth);
    wanted = measure(std::max(sidebarNeeds - (over - fromNames), sidebarLeast));
  }
  return wanted;
}

void KeepColumnsWhole(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (tree == nullptr || model == nullptr) return;
  // Once the rows a load brings are in the list; one widening for a burst of them.
  auto* pending = new QTimer(tree);
  pending->setSingleShot(true);
  pending->setInterval(0);
  QObject::connect(pending, &QTimer::timeout, tree, [tree] {
    const QAbstractItemView* view = tree;  // the tree's own override is not public
    for (const int column : kDetailColumns) {
      WidenColumn(*tree->header(), column, view->sizeHintForColumn(column));
    }
  });
  const auto widenSoon = [pending] { pending->start(); };
  QObject::connect(model, &QFileSystemModel::directoryLoaded, pending, widenSoon);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, widenSoon);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, widenSoon);
}

void SizeToFit(QFileDialog& dialog, const QWidget* owner, QSize remembered) {
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  QSize available =
      screen != nullptr ? screen->availableGeometry().size() : QSize(1 << 16, 1 << 16);
  // The desktop's frame round the dialog, taken to be the frame round its owner's window.
  if (owner != nullptr) {
    const QWidget* window = owner->window();
    available -= window->frameGeometry().size() - window->geometry().size();
  }
  const QSize wanted = FittingSize(dialog, available.width());
  dialog.resize(OpenSize(wanted, remembered, dialog.minimumSizeHint(), available));
}

}  // namespace vcl
