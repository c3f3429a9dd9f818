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

int HeaderCaptionRoom(const QTableWidget& grid, int column) {
  const QHeaderView* header = grid.horizontalHeader();
  const QTableWidgetItem* item = grid.horizontalHeaderItem(column);
  const QString text = item ? item->text() : QString::number(column + 1);
  if (text.isEmpty()) return 0;
  QStyleOptionHeader option;
  option.initFrom(header);
  option.text = text;
  option.section = column;
  const QSize textSize(CaptionTextWidth(*header, text), header->fontMetrics().height());
  // The style's margins around the text, and one pixel each side for the grid line.
  return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, textSize, header).width() + 2;
}

void FitColumnsToCaptions(QTableWidget& grid) {
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (grid.isColumnHidden(c) || grid.columnWidth(c) == 0) continue;  // a column kept out of view stays so
    const int room = HeaderCaptionRoom(grid, c);
    if (grid.columnWidth(c) < room) grid.setColumnWidth(c, room);
  }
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
