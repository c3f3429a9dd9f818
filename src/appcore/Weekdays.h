#pragma once
// The weekday of a board's or a schedule's date as a name, and the PC clock the windows show with
// it, in the operator's language as the board's clock is.
#include <QDateTime>
#include <QString>
#include <QStringList>

class TAppServices;

// weekdayNames: the seven names Monday .. Sunday. 1-6 give Monday..Saturday, 0 and 7 Sunday,
// any other value Monday.
inline QString WeekdayText(unsigned weekday, const QStringList& weekdayNames) {
  int index = 0;
  if (weekday >= 1 && weekday <= 6) index = int(weekday) - 1;
  else if (weekday == 0 || weekday == 7) index = 6;
  return index < weekdayNames.size() ? weekdayNames.at(index) : QString();
}

// Monday .. Sunday in the texts of services (the power-times window's day names).
QStringList WeekdayNames(const TAppServices& services);

// The PC clock as a board's reads: "26-03-04 (Wed) 09:05:04", the weekday from weekdayNames.
QString ClockWithWeekday(const QDateTime& now, const QStringList& weekdayNames);
