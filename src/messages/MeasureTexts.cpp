/*
 * Builds the measurement payload from the inside out: text bytes, then 14-byte lines, then 56-byte
 * records, with each step returning a fixed length that the next one's offsets rely on.
 */
#include "messages/MeasureTexts.h"

#include "platform/CodePage.h"
#include "platform/TextTrim.h"

quint8 MeasureFontCode(int fontIndex) { return fontIndex == 2 ? 7 : fontIndex == 1 ? 3 : 0; }

quint8 MeasureColourCode(int c, const TMeasureColourRules& rules) {
  // The swap comes first and returns, so it applies to every program type.
  if (rules.flagRedGrnReverse && c == 1) return 2;
  if (rules.flagRedGrnReverse && c == 2) return 1;
  if (rules.programType == 2) return static_cast<quint8>(c);
  if (c == 3) return 7;
  return static_cast<quint8>(c);
}

QByteArray MeasureTextBytes(const QString& text) {
  // Cut at a character boundary: half a Korean character would show as a wrong glyph.
  QByteArray bytes = platform::TruncateAnsi(platform::UnicodeToAnsi(TrimRight(text)), kMeasureTextBytes);
  bytes.replace('\0', ' ');
  return bytes.leftJustified(kMeasureTextBytes, ' ');
}

QByteArray MeasureLineBytes(const TMeasureLine& line, const TMeasureColourRules& rules) {
  QByteArray bytes(4, '\0');
  bytes[0] = static_cast<char>(MeasureFontCode(line.FontSize));
  // Only the low byte is sent, so -1 goes out as 255.
  bytes[1] = static_cast<char>(line.X & 0xFF);
  bytes[2] = static_cast<char>(line.Y & 0xFF);
  bytes[3] = static_cast<char>(MeasureColourCode(line.Color, rules));
  return bytes + MeasureTextBytes(line.Data);
}

QByteArray MeasureTextsPayload(const TMeasureInfos& infos, int count, const TMeasureColourRules& rules) {
  if (count <= 0) return {};
  QByteArray payload(count * kMeasureRecordSize, '\0');
  int at = 0;
  for (int i = 0; i < count && i < static_cast<int>(infos.size()); ++i) {
    const TMeasureInfo& info = infos[size_t(i)];
    if (info.Selected == 0) continue;
    for (int l = 0; l < 4; ++l)
      payload.replace(at + l * kMeasureLineSize, kMeasureLineSize, MeasureLineBytes(info.Lines[size_t(l)], rules));
    // Advances only for infos in use: with count 8 and infos 0 and 2 selected, they land at 0 and
    // 56, and the other 336 bytes stay zero.
    at += kMeasureRecordSize;
  }
  return payload;
}
