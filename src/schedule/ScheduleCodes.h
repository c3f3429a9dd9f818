#pragma once
// Small stateless translations many areas share: hold times, weekdays, the controller's text
// colour codes, the calendar behind the D-Day counter and the information field codes.
// None fails: a value outside its table gives the fixed fallback stated with it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "appcore/AppServices.h"
#include "appcore/Weekdays.h"

using THoldTimeCode = quint8;

// Hold time in seconds to the board's code: 0-119 s are doubled, the nine long presets give
// 240-248. Any other length from 120 s up gets the code of the longest hold time the board has
// that is not longer than asked (121 s gives 240, 125 s 250, 128-179 s 254 for 127 s, 200 s 241,
// 40000 s 248); below 0 gives 0.
THoldTimeCode EncodeHoldTime(int seconds);
// 240-248 give the long presets; every other code is halved (rounded down).
int DecodeHoldTime(int code);
// The text of a hold time: a preset as the picker shows it ("90", "120(2Min)"), any other number
// of seconds as the number (a list written elsewhere may hold 1 or 3).
QString HoldTimeText(int seconds);
// The twenty picker texts in order, "0" .. "32400(9Hour)".
QStringList HoldTimeTexts();

// Monday 1 .. Sunday 7.
int WeekdayNumber(const QDate& date);

// Text colour codes 1-15 to screen colours (red in the low byte). Codes 8-15 use the palette that
// the one-byte board format shows exactly when programType is 3 or 8; 0 and 16-255 give black.
TColor ColorCodeToRgb(quint8 code, int programType);
// The inverse, accepting both palettes for 8-15; 0 for a colour not in the table.
quint8 RgbToColorCode(TColor colour);

int FebruaryDays(int year);
// 30 for months 4, 6, 9 and 11, February's length for 2, 31 for every other value.
int DaysInMonth(int month, int year);
// Days from the start of year 1 (1 January of year 1 is 1); only differences are used.
int DayNumber(int year, int month, int day);

// The controller's code of an information field picker index 1-43; 0 and above 43 give 0.
int InfoFieldCode(unsigned index);
