/*
 * Turns the texts of grid cells back into record values, the reverse of TCellTexts. The
 * TCellValues readers are given the value the cell was filled from, render it again through
 * TCellTexts, and return it unchanged when the text still matches, so an untouched cell loses
 * nothing even where several values share one text. Other text is read as a label, a name or a
 * number. File cells get their kind from a kind name in front or else from the extension, and show
 * periods are written and read at fixed character positions.
 */
#include "schedule/CellValues.h"

#include "platform/FileNames.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCapacity.h"

namespace {

const QString kOutOfRange = QStringLiteral("XXXX");

// A name found in no table is stored as the not-used code.
quint8 IndexByte(int index) { return index < 0 ? kEffectNotUsed : quint8(index); }

}  // namespace

// Spaces around the number are accepted, anything else is not: " 12 " gives 12, while "12s" and an
// empty cell give no value.
std::optional<qint32> CellInteger(const QString& text) {
  bool ok = false;
  int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Exact, case-sensitive match; the first of equal names wins. Both the count and the table's size
// bound the search, so a short table is not overrun.
int FindNameIndex(const QString& text, const QStringList& table, int count) {
  for (int i = 0; i < count && i < table.size(); ++i)
    if (table.at(i) == text) return i;
  return -1;
}

TFileValue FileCellValue(const QString& cell, const QStringList& kindNames, int shownKind) {
  qsizetype fileFrom = 0;
  // Kind names go before extensions, or "Info.01-x.dat" would be taken for a picture page by its
  // ".dat". A spare cell gives up its prefix in the result, the other tagged cells keep theirs.
  const int tagged = PrefixedKindOfCell(cell, kindNames, shownKind, &fileFrom);
  if (IsSpareKind(tagged)) return {qint8(tagged), cell.mid(fileFrom)};
  if (IsMeasureKind(tagged) || IsInfoKind(tagged)) return {qint8(tagged), cell};
  const int message = FindKindByName(cell, kindNames, kindMessageFirst, kindMessageLast, false, shownKind);
  if (message >= 0) return {qint8(message), cell};
  const QString ext = platform::LowerExt(cell);
  // An unknown extension leaves the kind empty, but the cell's text is still returned.
  qint8 kind = kindEmpty;
  if (ext == ".bmp" || ext == ".jpg" || ext == ".img") kind = kindGraphic;
  else if (ext == ".dat") kind = kindPicture;
  else if (ext == ".mid") kind = kindMiddleText;
  else if (ext == ".ani" || ext == ".nor" || ext == ".norel" || ext == ".frm" || ext == ".avi" || ext == ".mpeg" ||
           ext == ".mpg" || ext == ".wmv")
    kind = kindMovie;
  return {kind, cell};
}

// The rules must be those the cells were written with, or the comparison with the kept value's
// text can miss.
TCellValues::TCellValues(const TCellTexts& texts, const TScheduleNames& names, const TCellRules& rules)
    : texts_(texts), names_(names), rules_(rules) {}

bool TCellValues::IsNoEffect(const QString& cell) const {
  return cell.compare(names_.NoEffect, rules_.labelsAnyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// The not-used text is "not used" (0xFF) before it is any name: in English direction 33 is
// "None" as well, and a list must store the same code whatever language wrote it.
quint8 TCellValues::EffectCode(const QString& cell, quint8 kept) const {
  // A kept 0x90 shows NoEffect and comes back as 0x90; only a cell changed to NoEffect becomes
  // 0xFF.
  if (cell == kOutOfRange || cell == texts_.EffectCellText(kept, rules_)) return kept;
  if (IsNoEffect(cell)) return kEffectNotUsed;
  return IndexByte(FindNameIndex(cell, names_.EffectNames, kEffectGroupCount));
}

quint8 TCellValues::DirectionCode(const QString& cell, quint8 kept) const {
  // A kept direction whose name equals NoEffect also stays as it is, since this test comes first.
  if (cell == kOutOfRange || cell == texts_.DirectionCellText(kept, rules_)) return kept;
  if (IsNoEffect(cell)) return kEffectNotUsed;
  return IndexByte(FindNameIndex(cell, names_.DirectionNames, kDirectionCount));
}

namespace {
Qt::CaseSensitivity LabelCase(bool anyCase) { return anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive; }
}  // namespace

std::optional<qint32> SpeedOfText(const QString& cell, const TScheduleNames& names, bool labelsAnyCase) {
  const Qt::CaseSensitivity cs = LabelCase(labelsAnyCase);
  QString text = cell.compare(names.NoEffect, cs) == 0 ? QStringLiteral("0") : cell;
  QString label = text.mid(text.indexOf('(') + 1);  // the whole text when there is no "("
  // An empty label would match every text and turn each speed into 0.
  auto begins = [&](const QString& with) { return !with.isEmpty() && label.startsWith(with, cs); };
  // The label outweighs the digits before it. Plain numbers are not range-checked: "300" gives
  // 300.
  if (begins(names.Message76)) return 0;
  if (begins(names.Message77)) return 255;
  return CellInteger(text);
}

std::optional<qint32> HoldOfText(const QString& cell, const TScheduleNames& names, bool labelsAnyCase) {
  QString text = cell.compare(names.NoEffect, LabelCase(labelsAnyCase)) == 0 ? QStringLiteral("0") : cell;
  qsizetype bracket = text.indexOf('(');
  return CellInteger(bracket >= 0 ? text.left(bracket) : text);
}

std::optional<qint32> TCellValues::SpeedValue(const QString& cell, const TScheduleItem& kept) const {
  // An appended player clip shows "0", not the text rendered here, but SpeedOfText reads that as 0
  // too.
  if (cell == texts_.SpeedCellText(kept, false)) return qint32{kept.Speed};
  return SpeedOfText(cell, names_, rules_.labelsAnyCase);
}

std::optional<qint32> TCellValues::HoldValue(const QString& cell, const TScheduleItem& kept) const {
  // A kept value outside the range shows "XXXX" and survives here; parsed as text it would give no
  // value.
  if (cell == texts_.HoldCellText(kept)) return qint32{kept.HoldTime};
  return HoldOfText(cell, names_, rules_.labelsAnyCase);
}

qint32 TCellValues::BackgroundValue(const QString& cell, const std::vector<TScheduleItem>& backgrounds,
                                    qint32 kept) const {
  // Two backgrounds may have one name: the number the cell was shown from stays.
  if (cell == texts_.BackgroundCellText(kept, backgrounds, rules_)) return kept;
  if (IsNoEffect(cell)) return 0;
  if (cell == kOutOfRange) return kept;
  qint32 number = 0;
  // With backgrounds A, B, A the text A gives 3, unless the cell was shown from 1, which has
  // already returned. A name not in the list gives 0, no background.
  for (size_t i = 0; i < backgrounds.size(); ++i)
    if (ItemName(backgrounds[i]) == cell) number = qint32(i) + 1;  // the last match wins
  return number;
}

QString ShowPeriodCellText(const TShowPeriod& p) {
  // Written into one buffer: a list shows this cell in each of its thousand rows.
  char text[40];
  // The longest text is 37 characters: eight values and the mask at three digits each, plus 10 for
  // the marks. It needs no terminator, as the length is passed on.
  int at = 0;
  auto put = [&](quint8 v, int width) {  // at least width digits, zero-padded
    // For width 2, 7 becomes "07" and 105 stays "105". The positions ParseShowPeriodCell uses hold
    // while the first eight values have two digits.
    const int digits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
    for (int i = digits; i < width; ++i) text[at++] = '0';
    if (v >= 100) text[at++] = char('0' + v / 100);
    if (v >= 10) text[at++] = char('0' + v / 10 % 10);
    text[at++] = char('0' + v % 10);
  };
  auto mark = [&](const char* s) {
    while (*s) text[at++] = *s++;
  };
  put(p.OnMonth, 2), mark("/"), put(p.OnDay, 2), mark("-"), put(p.OnHour, 2), mark(":"), put(p.OnMinute, 2);
  mark(" ~ ");
  put(p.OffMonth, 2), mark("/"), put(p.OffDay, 2), mark("-"), put(p.OffHour, 2), mark(":"), put(p.OffMinute, 2);
  mark("_"), put(p.WeekdayMask, 3);
  return QString::fromLatin1(text, at);
}

bool ParseShowPeriodCell(const QString& cell, TShowPeriod* period) {
  static const int kStarts[8] = {0, 3, 6, 9, 14, 17, 20, 23};
  quint8 bytes[8];
  for (int i = 0; i < 8; ++i) {
    // The marks between the numbers are not checked. Past the end of a short cell the piece is
    // empty, which fails; period is written only after every value has been read.
    std::optional<qint32> value = CellInteger(cell.mid(kStarts[i], 2));
    if (!value) return false;
    bytes[i] = quint8(*value);
  }
  if (cell.size() < 3) return false;
  std::optional<qint32> mask = CellInteger(cell.right(3));
  if (!mask) return false;
  *period = {quint8(*mask), bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]};
  return true;
}
