/*
 * Fetches the weekday names and sets one between the date and the time of a clock text.
 */
#include "appcore/Weekdays.h"

#include "appcore/AppServices.h"

QStringList WeekdayNames(const TAppServices& services) {
  QStringList names;
  // Starts at Monday, the order in which WeekdayText indexes and QDate::dayOfWeek counts.
  for (int day = 1; day <= 7; ++day) names << services.UiText(QStringLiteral("FormOnOffTimecbDateItem%1").arg(day));
  return names;
}

QString ClockWithWeekday(const QDateTime& now, const QStringList& weekdayNames) {
  return now.toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(" (") +
         WeekdayText(unsigned(now.date().dayOfWeek()), weekdayNames) + QStringLiteral(") ") +
         now.toString(QStringLiteral("HH:mm:ss"));
}
