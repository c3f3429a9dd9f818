/*
 * Works out the main window's column widths, header widths, cell fills and clock text from plain
 * values. The functions keep no state and touch no widget; text measuring and column widths come
 * in as callbacks.
 */
#include "app/FrameLayout.h"

#include "appcore/Weekdays.h"
#include "schedule/ScheduleItem.h"

// Example: gridWidth 1000, col0Width 40, 11 columns and divEffect give b = 858 / 10 = 85. With
// formWidth 2 and no bgEffect, column 1 gets 160, column 7 gets 90, column 8 gets 145 and the rest
// 85.
std::vector<int> GridColumnWidths(int gridWidth, int colCount, int col0Width, bool divEffect, bool bgEffect,
                                  int formWidth) {
  std::vector<int> w(static_cast<size_t>(qMax(colCount, 1)), 0);
  w[0] = col0Width;
  const int divisor = divEffect ? colCount - 1 : colCount - 3;
  if (colCount < 2 || divisor <= 0) return w;  // the schedule keeps 6 to 11 columns while shown
  const int b = (gridWidth - col0Width - 102) / divisor;
  // Columns beyond the count are ignored, so the fixed positions below also work for a grid with
  // fewer columns.
  auto set = [&](int c, int value) {
    if (c >= 1 && c < colCount) w[static_cast<size_t>(c)] = value;
  };
  for (int c = 1; c < colCount; ++c) set(c, c == 1 ? (bgEffect ? b + 70 : b + 75) : b);
  int plus5, plus60Off, plus60On;
  if (formWidth <= 1) {
    plus5 = 5, plus60Off = 6, plus60On = 7;
  } else if (formWidth == 2) {
    plus5 = 7, plus60Off = 8, plus60On = 9;
  } else {
    plus5 = 9, plus60Off = 10, plus60On = 11;
  }
  set(plus5, b + 5);
  set(bgEffect ? plus60On : plus60Off, b + 60);
  // Must come last, because column 7 has just been given b + 5 for this form width.
  if (formWidth == 2 && !divEffect) {
    set(6, 0);
    set(7, 0);
  }
  return w;
}

TGroupHeaderWidths GroupHeaderWidths(const std::function<int(int)>& colWidth) {
  TGroupHeaderWidths h;
  h.pnNo = colWidth(0) + 1;
  h.pnFileKind = colWidth(1) + colWidth(2) + 2;
  h.pnLarge = colWidth(3) + colWidth(4) + colWidth(5) + colWidth(6) + 4;
  h.pnSmall = colWidth(7) + colWidth(8) + colWidth(9) + colWidth(10) + 4;
  return h;
}

int BackgroundEffectColumn(int formWidth) { return formWidth <= 1 ? 6 : formWidth == 2 ? 8 : 10; }

// Later rules win: a selected current cell is highlighted even if it was greyed, except in column
// 0.
TGridCellFill GridCellFill(const TGridCell& cell, const TGridLook& look) {
  TGridCellFill fill = TGridCellFill::Normal;
  // A value not used is greyed, by what the record holds.
  if (cell.notUsed) {
    const bool backgroundColumnInUse =
        cell.col == BackgroundEffectColumn(look.formWidth) && look.bgEffect && look.backgroundListExists;
    if (!backgroundColumnInUse) fill = TGridCellFill::Grey;
  }
  // A general text's entry effect is the board's own: its effect cells are greyed.
  if ((cell.col == 2 || cell.col == 3) && cell.row > 0 && IsGeneralMessageKind(cell.itemKind))
    fill = TGridCellFill::Grey;
  if (cell.currentAndSelected && cell.col != 0) fill = TGridCellFill::Highlight;
  return fill;
}

QString FullClockText(const QDateTime& now, const QStringList& weekdayNames) {
  return ClockWithWeekday(now, weekdayNames);
}

// Tries the longer text first and returns an empty string if neither fits.
QString ClockText(const QDateTime& now, const QStringList& weekdayNames, int room,
                  const std::function<int(const QString&)>& textWidth) {
  for (const QString& text : {FullClockText(now, weekdayNames), now.toString(QStringLiteral("HH:mm:ss"))})
    if (textWidth(text) <= room) return text;
  return {};
}
