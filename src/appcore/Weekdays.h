#pragma once
// The weekday of a board's or a schedule's date as a name.
#include <QString>
#include <QStringList>

// weekdayNames: the seven names Monday .. Sunday. 1-6 give Monday..Saturday, 0 and 7 Sunday,
// any other value Monday.
inline QString WeekdayText(unsigned weekday, const QStringList& weekdayNames) {
  int index = 0;
  if (weekday >= 1 && weekday <= 6) index = int(weekday) - 1;
  else if (weekday == 0 || weekday == 7) index = 6;
  return index < weekdayNames.size() ? weekdayNames.at(index) : QString();
}
