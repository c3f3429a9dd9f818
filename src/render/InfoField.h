#pragma once
// Fields of information texts (clock, date, temperature, humidity, D-Day) drawn as the board
// shows them, for the previews. A field is a run of cells w pixels wide and 2w high; half-width
// characters take one cell, Korean ones two.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>

namespace render {

class TBoardFonts;

inline constexpr int InfoFieldCount = 44;  // 0 "None" to 43 "(일)~(토)"

// What the renderer reads of the main program's settings: references into where they are kept,
// read at every call, so a change shows in the next field drawn.
struct TInfoFieldSettings {
  const bool& FontCheck1;  // half-width text in FontName11 instead of the board font
  const bool& FontCheck2;  // Korean text in FontName12 instead of the Johab board font
  const QString& FontName11;
  const QString& FontName12;
  const int& DDayYear;
  const int& DDayMonth;
  const int& DDayDay;
};

// The same values held for the references to refer to, where no settings are (tests).
struct TInfoFieldSettingsHome {
  bool FontCheck1 = false, FontCheck2 = false;
  QString FontName11 = QStringLiteral("MS Gothic");
  QString FontName12 = QString::fromUtf8("바탕체");
  int DDayYear = 0, DDayMonth = 0, DDayDay = 0;
  TInfoFieldSettings Refer() const { return {FontCheck1, FontCheck2, FontName11, FontName12, DDayYear, DDayMonth, DDayDay}; }
};

// Cell width of a size step: max(8, (4 x size + 8) / 2).
int InfoCellWidth(int size);
// Width of a field in cells (0 for index 0 and indexes outside 1 to 43).
int InfoFieldCells(int index);
// The characters a field shows at the moment now (empty for fields drawn as unit glyphs).
QString InfoFieldText(int index, const QDateTime& now, const TInfoFieldSettings& settings,
                      const std::function<int(int, int, int)>& dayNumber);

class TInfoFieldRenderer {
 public:
  // settings: its references are kept; what they refer to outlives the renderer.
  // dayNumber: year, month, day to the day count the schedule's code tables define; left empty,
  // days are counted from the calendar (a date that is no real date counts as day 0).
  TInfoFieldRenderer(TBoardFonts& fonts, const TInfoFieldSettings& settings,
                     std::function<int(int, int, int)> dayNumber = {});

  // The clock the fields show; the local time when not set (tests fix it).
  void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  // The moment the fields show now; the analog clock's hands are drawn at the same moment.
  QDateTime Now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

  // Draws field `index` with its left edge at x and top at y and returns its width in pixels.
  // line and the last byte are not used; they stay for the callers that pass them.
  int DrawInfoField(QImage& target, QColor colour, int x, int y, int index, int line, int size, quint8 unused);

 private:
  void DrawHalfWidth(QImage& target, QChar ch, QColor colour, int left, int y, int size, int w);
  void DrawKorean(QImage& target, QChar ch, QColor colour, int left, int y, int size, int w, int cellSize);

  TBoardFonts& fonts_;
  TInfoFieldSettings settings_;
  std::function<int(int, int, int)> dayNumber_;
  std::function<QDateTime()> clock_;
};

}  // namespace render
