#include "appcore/ui/CaptionFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTableWidget>

int CaptionTextWidth(const QWidget& control, const QString& text) {
  return control.fontMetrics().horizontalAdvance(text);
}

int WindowCaptionRoom(const QWidget& window, const QString& caption) {
  QFont bold = window.font();
  bold.setBold(true);
  // The window manager draws the bar in letters of its own, often larger than the window's: a
  // fifth more is kept for them. The icon, the three buttons (minimise, maximise, close) and the
  // margins between them take about five bar heights (a caption was cut with four).
  const int text = (QFontMetrics(bold).horizontalAdvance(caption) * 6 + 4) / 5;
  const int buttons = 5 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return text + buttons;
}

namespace {

QString HeaderCaption(const QTableWidget& grid, int column) {
  const QTableWidgetItem* item = grid.horizontalHeaderItem(column);
  return item ? item->text() : QString::number(column + 1);
}

// Widens every shown column narrower than room(column).
template <class TRoom>
void FitColumns(QTableWidget& grid, const TRoom& room) {
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (grid.isColumnHidden(c) || grid.columnWidth(c) == 0) continue;  // a column kept out of view stays so
    const int wanted = room(c);
    if (grid.columnWidth(c) < wanted) grid.setColumnWidth(c, wanted);
  }
}

}  // namespace

namespace {

// The header's option and letters, made once for all the captions of a grid: each is a font and
// style lookup, and a grid is fitted whenever its columns are set up.
class THeaderMeasure {
 public:
  explicit THeaderMeasure(const QTableWidget& grid) : grid_(grid), header_(*grid.horizontalHeader()) {
    option_.initFrom(&header_);
    // Where the header marks the column of the chosen cell, it shows that caption in bold letters.
    QFont font = header_.font();
    if (header_.highlightSections()) font.setBold(true);
    option_.fontMetrics = QFontMetrics(font, &header_);
  }

  int Room(int column) {
    const QString text = HeaderCaption(grid_, column);
    if (text.isEmpty()) return 0;
    option_.text = text;
    option_.section = column;
    const QSize textSize(option_.fontMetrics.horizontalAdvance(text), option_.fontMetrics.height());
    // The style's margins around the text, and one pixel each side for the grid line.
    return header_.style()->sizeFromContents(QStyle::CT_HeaderSection, &option_, textSize, &header_).width() + 2;
  }

 private:
  const QTableWidget& grid_;
  const QHeaderView& header_;
  QStyleOptionHeader option_;
};

}  // namespace

int HeaderCaptionRoom(const QTableWidget& grid, int column) { return THeaderMeasure(grid).Room(column); }

void FitColumnsToCaptions(QTableWidget& grid) {
  THeaderMeasure measure(grid);
  FitColumns(grid, [&measure](int column) { return measure.Room(column); });
}

void TCaptionRooms::Fit(QTableWidget& grid) {
  const QHeaderView& header = *grid.horizontalHeader();
  QStringList captions;
  for (int c = 0; c < grid.columnCount(); ++c) captions << HeaderCaption(grid, c);
  if (captions != captions_ || header.font() != font_ || header.highlightSections() != highlighted_ ||
      header.style() != style_ || header.logicalDpiX() != dpi_) {
    captions_ = captions;
    font_ = header.font();
    highlighted_ = header.highlightSections();
    style_ = header.style();
    dpi_ = header.logicalDpiX();
    rooms_.clear();
    THeaderMeasure measure(grid);
    for (int c = 0; c < grid.columnCount(); ++c) rooms_ << measure.Room(c);
  }
  FitColumns(grid, [this](int column) { return rooms_.value(column); });
}

int ComboBoxRoomFor(const QComboBox& box, const QStringList& texts) {
  int widest = 0;
  for (const QString& text : texts) widest = qMax(widest, CaptionTextWidth(box, text));
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  option.frame = box.hasFrame();
  // An editable box shows its text in a line edit, which keeps a small margin of its own each side.
  const int editMargins = box.isEditable() ? 8 : 0;
  const QSize contents(widest + editMargins, box.fontMetrics().height());
  return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &box).width();
}
