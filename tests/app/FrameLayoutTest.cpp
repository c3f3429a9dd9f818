#include <gtest/gtest.h>

#include "app/FrameLayout.h"
#include "schedule/ScheduleItem.h"

namespace {

struct TColumnsCase {
  int gridWidth, colCount, col0;
  bool divEffect, bgEffect;
  int formWidth;
  std::vector<int> widths;
};

TEST(FrameLayoutTest, GridColumnsFollowTheLayoutMode) {
  const TColumnsCase cases[] = {
      // FormWidth 2 without division effects: columns 6 and 7 vanish and the base divides by 6.
      {760, 9, 40, false, false, 2, {40, 178, 103, 103, 103, 103, 0, 0, 163}},
      // FormWidth 1 with the background column: b + 60 would go to column 7, beyond the grid.
      {700, 7, 30, true, true, 1, {30, 164, 94, 94, 94, 99, 94}},
      {1000, 11, 50, true, false, 3, {50, 159, 84, 84, 84, 84, 84, 84, 84, 89, 144}},
      {1000, 11, 50, true, true, 3, {50, 154, 84, 84, 84, 84, 84, 84, 84, 89, 84}},
      // A grid narrower than its fixed parts: the division truncates toward zero.
      {100, 9, 60, false, false, 2, {60, 65, -10, -10, -10, -10, 0, 0, 50}},
  };
  for (const TColumnsCase& c : cases)
    EXPECT_EQ(GridColumnWidths(c.gridWidth, c.colCount, c.col0, c.divEffect, c.bgEffect, c.formWidth), c.widths)
        << c.gridWidth << " " << c.colCount << " " << c.formWidth;
}

TEST(FrameLayoutTest, GroupHeaderCountsMissingColumnsWithTheDefaultWidth) {
  const std::vector<int> widths{40, 178, 103, 103, 103, 103, 0, 0, 163};
  const TGroupHeaderWidths h = GroupHeaderWidths([&](int c) { return c < 9 ? widths[static_cast<size_t>(c)] : 60; });
  EXPECT_EQ(h.pnNo, 41);
  EXPECT_EQ(h.pnFileKind, 178 + 103 + 2);
  EXPECT_EQ(h.pnLarge, 103 + 103 + 103 + 0 + 4);
  EXPECT_EQ(h.pnSmall, 0 + 163 + 60 + 60 + 4);
}

TEST(FrameLayoutTest, CellFillGreysEmptyEffectsAndGeneralTextRows) {
  TGridLook look;
  look.formWidth = 2;
  look.bgEffect = true;
  look.backgroundListExists = true;
  // The row's record gives its kind (general texts are kinds 50 to 99) and whether the cell's value
  // is the not-used one (its text NoEffect).
  struct {
    TGridCell cell;
    bool listExists;
    TGridCellFill fill;
  } cases[] = {
      {{true, 3, 1, kindGraphic, false}, true, TGridCellFill::Grey},
      {{true, 8, 1, kindGraphic, false}, true, TGridCellFill::Normal},  // background column in use
      {{true, 8, 1, kindGraphic, false}, false, TGridCellFill::Grey},
      {{false, 2, 1, kindMessageFirst, false}, true, TGridCellFill::Grey},
      {{false, 3, 2, kindMessageLast, false}, true, TGridCellFill::Grey},
      {{false, 4, 1, 53, false}, true, TGridCellFill::Normal},
      {{false, 2, 1, kindGraphic, false}, true, TGridCellFill::Normal},
      {{false, 2, 1, kindMeasureLast, false}, true, TGridCellFill::Normal},
      {{false, 3, 1, kindConsoleMessage, false}, true, TGridCellFill::Normal},
      {{false, 2, 0, kindMessageFirst, false}, true, TGridCellFill::Normal},  // the title row
      {{true, 3, 1, kindGraphic, true}, true, TGridCellFill::Highlight},
  };
  for (const auto& c : cases) {
    look.backgroundListExists = c.listExists;
    EXPECT_EQ(GridCellFill(c.cell, look), c.fill) << c.cell.notUsed << " col " << c.cell.col;
  }
  EXPECT_EQ(BackgroundEffectColumn(0), 6);
  EXPECT_EQ(BackgroundEffectColumn(2), 8);
  EXPECT_EQ(BackgroundEffectColumn(5), 10);
}

}  // namespace

TEST(FrameLayoutTest, TheClockShowsWhatItsRoomHolds) {
  const QDateTime now(QDate(2026, 3, 7), QTime(9, 5, 4));
  const QStringList english{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  const auto tenPerCharacter = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
  const struct {
    int room;
    const char* shown;
  } cases[] = {
      {400, "26-03-07 (Sat) 09:05:04"}, {230, "26-03-07 (Sat) 09:05:04"}, {229, "09:05:04"},
      {80, "09:05:04"},                 {79, ""},                         {0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockText(now, english, c.room, tenPerCharacter), c.shown) << c.room;
}

// The weekday is the operator's, from the names given (the board clock's and the console's), not
// the system's: a Korean window shows "(수)" on a Wednesday, and Sunday is the last name.
TEST(FrameLayoutTest, TheClockNamesTheWeekdayInTheNamesGiven) {
  const QStringList korean{"월", "화", "수", "목", "금", "토", "일"};
  const struct {
    QDate date;
    const char* shown;
  } cases[] = {
      {QDate(2026, 3, 4), "26-03-04 (수) 09:05:04"},
      {QDate(2026, 3, 8), "26-03-08 (일) 09:05:04"},
      {QDate(2026, 3, 9), "26-03-09 (월) 09:05:04"},
  };
  for (const auto& c : cases) {
    const QDateTime now(c.date, QTime(9, 5, 4));
    EXPECT_EQ(FullClockText(now, korean), QString::fromUtf8(c.shown));
    EXPECT_EQ(ClockText(now, korean, 1000, [](const QString& t) { return int(t.size()); }), QString::fromUtf8(c.shown));
  }
}
