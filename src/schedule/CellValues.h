#pragma once
// Cell texts read back into record values, for every grid that saves its cells. A cell that still
// shows the text of the value its record holds keeps that value: names are not unique (in English
// "None" is both the not-used text and direction 33), and "XXXX", a hold time that is no preset
// or a background the list does not hold show no value at all. Only a changed cell is looked up
// or read as a number.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "schedule/CellTexts.h"

// The whole number a cell holds (blanks around it allowed); nothing when it holds none.
std::optional<qint32> CellInteger(const QString& text);

// The position of the first of the first count names of table equal to text; -1 when none is.
int FindNameIndex(const QString& text, const QStringList& table, int count);

// The kind and the name a content cell gives its record: the kind's name in front of the file
// names a tagged or spare kind (a spare record names its file alone), a general message is named
// with its kind, any other kind goes by the file's extension. Among kinds of one name shownKind
// (the record's kind before) wins.
struct TFileValue {
  qint8 kind = kindEmpty;
  QString name;
};
TFileValue FileCellValue(const QString& cell, const QStringList& kindNames, int shownKind);

// The speed a speed text names ("0(Fastest)" and "255(Slowest)" by their labels, a number, the
// not-used text 0) and the hold time a hold text names (the number before any "("; the not-used
// text 0); nothing when it names none. labelsAnyCase: the labels in any letter case.
std::optional<qint32> SpeedOfText(const QString& text, const TScheduleNames& names, bool labelsAnyCase = false);
std::optional<qint32> HoldOfText(const QString& text, const TScheduleNames& names, bool labelsAnyCase = false);

class TCellValues {
 public:
  TCellValues(const TCellTexts& texts, const TScheduleNames& names, const TCellRules& rules = {});

  // An effect group or direction cell; 0xFF (not used) for a text no entry has.
  quint8 EffectCode(const QString& cell, quint8 kept) const;
  quint8 DirectionCode(const QString& cell, quint8 kept) const;
  // The speed and hold time of a cell ("0(Fastest)", "120(2Min)", the not-used text 0); kept's
  // value where the cell still shows it; nothing when the cell holds no number.
  std::optional<qint32> SpeedValue(const QString& cell, const TScheduleItem& kept) const;
  std::optional<qint32> HoldValue(const QString& cell, const TScheduleItem& kept) const;
  // The background number of a name cell: the last record of the list with that name, 0 for the
  // not-used text or a name the list lacks.
  qint32 BackgroundValue(const QString& cell, const std::vector<TScheduleItem>& backgrounds, qint32 kept) const;

 private:
  bool IsNoEffect(const QString& cell) const;

  const TCellTexts& texts_;
  const TScheduleNames& names_;
  TCellRules rules_;
};

// The show period as a cell: "MM/DD-hh:mm ~ MM/DD-hh:mm_WWW", each byte as two digits and the
// weekday mask as three.
QString ShowPeriodCellText(const TShowPeriod& period);
inline const QString kEmptyShowPeriodText = QStringLiteral("00/00-00:00 ~ 00/00-00:00_000");
// The nine bytes of a show-period cell laid out that way (the two digits at 1, 4, 7, 10, 15, 18,
// 21 and 24 counted from 1, the mask in the last three characters); false, and period left as
// it was, when a part is no number.
bool ParseShowPeriodCell(const QString& cell, TShowPeriod* period);
