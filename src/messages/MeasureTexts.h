#pragma once
// The measurement texts' frame (command 0x97): one 56-byte record per measurement info, four
// 14-byte lines each: font code, x and y in 4-pixel steps, colour code, ten bytes of text in code
// page 949 padded with blanks.
#include <QByteArray>
#include <QString>

#include "messages/DisplaySettings.h"

inline constexpr quint8 kMeasureTextsCommand = 0x97;
inline constexpr int kMeasureLineSize = 14;
inline constexpr int kMeasureRecordSize = 4 * kMeasureLineSize;
inline constexpr int kMeasureTextBytes = 10;
inline constexpr int kMeasureWindowInfos = 8;  // infos that have controls

// The board's font code of a font-size list index: 3 for 16x16, 7 for 32x32, 0 otherwise.
quint8 MeasureFontCode(int fontIndex);

// The board's colour code of a colour list index.
struct TMeasureColourRules {
  int programType = 2;
  bool flagRedGrnReverse = false;
};
quint8 MeasureColourCode(int colourIndex, const TMeasureColourRules& rules);

// The text bytes of a line: right-trimmed, at most ten bytes without splitting a double-byte
// character, blanks after.
QByteArray MeasureTextBytes(const QString& text);

// One line's 14 bytes.
QByteArray MeasureLineBytes(const TMeasureLine& line, const TMeasureColourRules& rules);

// The whole payload: count records of 56 bytes, those of the infos marked in use packed from the
// start, zero records after. Infos beyond the eighth have no values and stay zero.
QByteArray MeasureTextsPayload(const TMeasureInfos& infos, int count, const TMeasureColourRules& rules);
