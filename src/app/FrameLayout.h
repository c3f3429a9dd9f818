#pragma once
// The arithmetic of the main window's frame, apart from the widgets so that it can be checked
// number by number: the schedule grid's column widths, its group header and its cell colours.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Widths of the grid's columns 0 .. colCount-1 for a grid gridWidth wide whose column 0 is
// col0Width wide. Integer divisions truncate toward zero, as the layout always did.
std::vector<int> GridColumnWidths(int gridWidth, int colCount, int col0Width, bool divEffect, bool bgEffect,
                                  int formWidth);

// The group header over the grid: number, file kind, main area, split area.
struct TGroupHeaderWidths {
  int pnNo = 0;
  int pnFileKind = 0;
  int pnLarge = 0;
  int pnSmall = 0;
};
// colWidth(c) gives the width of column c (the default width at or beyond the column count).
TGroupHeaderWidths GroupHeaderWidths(const std::function<int(int)>& colWidth);

// The column that holds the background effect: 6, 8 or 10 for FormWidth 1 or less, 2, 3 or more.
int BackgroundEffectColumn(int formWidth);

enum class TGridCellFill { Normal, Grey, Highlight };

struct TGridCell {
  bool notUsed = false;  // the row's record holds the not-used value for the cell (it shows NoEffect)
  int col = 0;
  int row = 0;
  int itemKind = -1;  // the kind of the row's record
  bool currentAndSelected = false;
};

struct TGridLook {
  int formWidth = 2;
  bool bgEffect = false;
  bool backgroundListExists = false;
};

TGridCellFill GridCellFill(const TGridCell& cell, const TGridLook& look);

// The clock of the button bar in a room of `room` pixels (textWidth measures a text): the date
// with its weekday and the time, the time alone where a narrow window leaves less room, nothing
// where even that does not fit. weekdayNames: Monday .. Sunday in the operator's language, as the
// board clock and the console's clock name them.
QString ClockText(const QDateTime& now, const QStringList& weekdayNames, int room,
                  const std::function<int(const QString&)>& textWidth);
// The clock with its date, as ClockText shows it where there is room: "26-03-07 (Sat) 09:05:04".
QString FullClockText(const QDateTime& now, const QStringList& weekdayNames);
