/*
 * Turns a field index into characters or unit glyphs and draws them cell by cell into a picture.
 * DrawInfoField tries UnitGlyphs first and otherwise takes the text from InfoFieldText, passing
 * its characters to DrawHalfWidth or DrawKorean according to the index. Those two choose between
 * an installed font and the board font by the settings, read anew for each character. The width
 * returned comes from the FieldCells table and not from what was drawn, so a change to a field's
 * text has to be matched there.
 */
#include "render/InfoField.h"

#include <QDate>

#include <array>

#include "platform/CodePage.h"
#include "render/BoardFont.h"
#include "render/FontGlyph.h"

namespace render {
namespace {

// Cells by field index, Korean characters counting two: field 25 shows " 23.0" and takes 5, field
// 43 is a bracket, a Korean character and a bracket and takes 1 + 2 + 1 = 4.
constexpr std::array<int, InfoFieldCount> FieldCells = {
    0, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 1, 1, 1,
    1, 1, 3, 5, 2, 1, 4, 6, 2, 2, 4, 1, 4, 2, 2, 2, 2, 2, 2, 4, 2, 4,
};

// Both weekday tables start at Sunday, because WeekdayIndex turns Qt's 7 for Sunday into 0.
const char* const WeekdaysEnglish[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const WeekdaysKorean[] = {"일", "월", "화", "수", "목", "금", "토"};
const char* const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Sample values the preview shows for measurements.
constexpr int SampleCelsius = 23;
constexpr int SampleFahrenheit = 100;
constexpr double SampleFahrenheitTenths = 100.4;
constexpr int SampleHumidity = 50;
// Three digits at most, so that a sign and the number fill the four cells of field 34.
constexpr int DDayLimit = 999;

QString TwoDigits(int v) { return QString::asprintf("%02d", v); }
QString SpaceBelowTen(int v) { return QString::asprintf("%2d", v); }

// Midnight and noon both give 12; 13 gives 1.
int Hour12(int hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

// Sunday 0 .. Saturday 6.
int WeekdayIndex(const QDate& d) { return d.dayOfWeek() % 7; }

// Only differences of these numbers matter. An unset D-Day of 0, 0, 0 is no valid date and counts
// as 0, so the difference to today is huge and DDayText limits it to +999.
int CalendarDayNumber(int year, int month, int day) {
  const QDate d(year, month, day);
  return d.isValid() ? static_cast<int>(d.toJulianDay()) : 0;
}

QString DDayText(int n) {
  QString text;
  if (n == 0) {
    text = QString::asprintf("-%3d", 0);
  } else if (n < 0) {
    text = QString::asprintf("-%03d", std::min(-n, DDayLimit));
  } else {
    text = QString::asprintf("+%03d", std::min(n, DDayLimit));
  }
  // Only the first of the padding zeros is blanked: 42 goes from "+042" to "+ 42", and 5 from
  // "+005" to "+ 05". Zero was padded with spaces above and stays "-  0".
  if (text.size() > 1 && text[1] == '0') text[1] = ' ';
  return text;
}

// Unit glyphs of the half-width board font for the temperature fields.
std::vector<int> UnitGlyphs(int index) {
  // InfoFieldText returns nothing for these three indexes; a non-empty list here is what keeps
  // DrawInfoField from the text path.
  if (index == 26) return {1, 2};
  if (index == 27) return {0};
  if (index == 30) return {1, 3};
  return {};
}

// Field 43 is left out because it mixes half-width brackets with a Korean character and needs its
// own positions.
bool IsKoreanField(int index) { return index >= 35 && index <= 42; }

}  // namespace

// Half of the full character height 4 x size + 8, but not under 8: size 1 gives 6 and is raised to
// 8, size 3 gives 10.
int InfoCellWidth(int size) { return std::max(8, (4 * size + 8) / 2); }

int InfoFieldCells(int index) { return index >= 1 && index < InfoFieldCount ? FieldCells[index] : 0; }

QString InfoFieldText(int index, const QDateTime& now, const TInfoFieldSettings& settings,
                      const std::function<int(int, int, int)>& dayNumber) {
  const QDate d = now.date();
  const QTime t = now.time();
  const bool am = t.hour() < 12;
  switch (index) {
    case 1: return QString::asprintf("%04d", d.year());
    case 2: return TwoDigits(d.year() % 100);
    case 3: return TwoDigits(d.month());
    case 4: return SpaceBelowTen(d.month());
    case 5: return TwoDigits(d.day());
    case 6: return SpaceBelowTen(d.day());
    case 7: return TwoDigits(t.hour());
    case 8: return SpaceBelowTen(t.hour());
    case 9: return TwoDigits(Hour12(t.hour()));
    case 10: return SpaceBelowTen(Hour12(t.hour()));
    case 11: return TwoDigits(t.minute());
    case 12: return SpaceBelowTen(t.minute());
    case 13: return TwoDigits(t.second());
    case 14: return SpaceBelowTen(t.second());
    case 15: return am ? "AM" : "PM";
    case 16: return am ? "am" : "pm";
    case 17: return WeekdaysEnglish[WeekdayIndex(d)];
    case 18: return Months[d.month() - 1];
    case 19: return "-";
    case 20:
    case 21: return ":";
    case 22: return " ";
    case 23: return "/";
    case 24: return QString::asprintf(" %2d", SampleCelsius);
    case 25: return QString::asprintf(" %2.1f", double(SampleCelsius));
    case 28: return QString::asprintf(" %3d", SampleFahrenheit);
    case 29: return QString::asprintf(" %3.1f", SampleFahrenheitTenths);
    case 31: return QString::asprintf("%2d", SampleHumidity);
    case 32: return QString::asprintf("%2.1f", double(SampleHumidity));
    case 33: return "%";
    case 34: {
      // Both dates go through the same count, since numbers from two different counts could not be
      // subtracted. The result is negative before the D-Day and positive after it.
      const auto count = dayNumber ? dayNumber : CalendarDayNumber;
      const int a = count(settings.DDayYear, settings.DDayMonth, settings.DDayDay);
      const int b = count(d.year(), d.month(), d.day());
      return DDayText(b - a);
    }
    case 35: return QString::fromUtf8("년");
    case 36: return QString::fromUtf8("월");
    case 37: return QString::fromUtf8("일");
    case 38: return QString::fromUtf8("시");
    case 39: return QString::fromUtf8("분");
    case 40: return QString::fromUtf8("초");
    case 41: return QString::fromUtf8(am ? "오전" : "오후");
    case 42: return QString::fromUtf8(WeekdaysKorean[WeekdayIndex(d)]);
    case 43: return "(" + QString::fromUtf8(WeekdaysKorean[WeekdayIndex(d)]) + ")";
    default: return {};
  }
}

TInfoFieldRenderer::TInfoFieldRenderer(TBoardFonts& fonts, const TInfoFieldSettings& settings,
                                       std::function<int(int, int, int)> dayNumber)
    : fonts_(fonts), settings_(settings), dayNumber_(std::move(dayNumber)) {}

void TInfoFieldRenderer::DrawHalfWidth(QImage& target, QChar ch, QColor colour, int left, int y, int size, int w) {
  if (settings_.FontCheck1) {
    DrawFontChar16(QString(ch), target, 2, w, Qt::black, {settings_.FontName11, colour},
                   QRect(left, y, w, 2 * w));
    return;
  }
  // The glyph number is the low byte of the character, which is enough because the texts sent here
  // are plain ASCII.
  fonts_.DrawHalfWidthGlyph(target, ch.unicode() & 0xFF, size, Qt::black, colour, y, left);
}

// cellSize is only the nominal size for the installed font; the rectangle stays 2w square, and the
// board font goes by size instead.
void TInfoFieldRenderer::DrawKorean(QImage& target, QChar ch, QColor colour, int left, int y, int size, int w,
                                    int cellSize) {
  if (settings_.FontCheck2) {
    DrawFontChar16(QString(ch), target, 2, cellSize, Qt::black, {settings_.FontName12, colour},
                   QRect(left, y, 2 * w, 2 * w));
    return;
  }
  const QByteArray johab = platform::Encode(platform::TCodePage::Johab1361, QString(ch));
  // A character without a two-byte Johab code is not drawn, but its cells still count in the
  // field's width.
  if (johab.size() < 2) return;
  // The lead byte goes on top: 0x88 and 0x61 make 0x8861. The casts to quint8 keep a byte above
  // 0x7F from being sign-extended into the other half.
  fonts_.DrawJohabSyllable(target, static_cast<quint16>((quint8(johab[0]) << 8) | quint8(johab[1])), size,
                           Qt::black, colour, y, left);
}

int TInfoFieldRenderer::DrawInfoField(QImage& target, QColor colour, int x, int y, int index, int line, int size,
                                      quint8 unused) {
  const int w = InfoCellWidth(size);
  if (index < 1 || index >= InfoFieldCount) return 0;
  const QDateTime now = Now();

  const std::vector<int> units = UnitGlyphs(index);
  if (!units.empty()) {
    // Unit glyphs come from the board font even when FontCheck1 selects an installed one.
    for (size_t i = 0; i < units.size(); ++i)
      fonts_.DrawHalfWidthGlyph(target, units[i], size, Qt::black, colour, y, x + static_cast<int>(i) * w);
    return InfoFieldCells(index) * w;
  }

  // The moment was read once above, so all characters of the field belong to the same time.
  const QString text = InfoFieldText(index, now, settings_, dayNumber_);
  // Not raised to a minimum as w is: at size 1 this is 12 while the rectangle 2w is 16. At size 3
  // it is 20 with w 10, and the two characters of field 41 stand at x and x + 20.
  const int koreanCell = 4 * size + 8;
  if (IsKoreanField(index)) {
    // One Korean character at x, or (field 41) two of them side by side.
    for (int i = 0; i < text.size(); ++i) DrawKorean(target, text[i], colour, x + 2 * i * w, y, size, w, koreanCell);
  } else if (index == 43) {
    DrawHalfWidth(target, text[0], colour, x, y, size, w);
    // The Korean character covers the second and third cells, which puts the closing bracket at
    // 3w.
    DrawKorean(target, text[1], colour, x + w, y, size, w, w);
    DrawHalfWidth(target, text[2], colour, x + 3 * w, y, size, w);
  } else {
    for (int i = 0; i < text.size(); ++i) DrawHalfWidth(target, text[i], colour, x + i * w, y, size, w);
  }
  return InfoFieldCells(index) * w;
}

}  // namespace render
