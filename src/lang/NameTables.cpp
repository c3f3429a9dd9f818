/*
 * Builds the pickers' name lists from the UI text table and maps a shown name back to its code.
 * BuildNameTables gathers the numbered keys and the speed and hold-time texts into lists. Keys
 * count from 1 and codes from 0, so FileType1 names code 0.
 */
#include "lang/NameTables.h"

#include "platform/CodePage.h"

namespace lang {
namespace {

QStringList Numbered(const TUiTextTable& table, const QString& prefix, int count) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names << table.Text(prefix + QString::number(i));
  return names;
}

}  // namespace

// With equal names at 3 and 7, shownCode 7 returns 7, while the default -1 fails the range test
// and the search returns 3.
int TNameList::CodeOfName(const QString& name, int shownCode) const {
  if (shownCode >= 0 && shownCode < Count() && names_[shownCode] == name) return shownCode;
  return static_cast<int>(names_.indexOf(name));
}

QStringList SpeedTexts(const TUiTextTable& table) {
  QStringList texts;
  texts << QStringLiteral("0(") + table.Text(QStringLiteral("Message76")) + QLatin1Char(')');
  // These sixteen steps take positions 1 to 16, which puts 200 at 17 and 255 at 18.
  for (int speed = 10; speed <= 160; speed += 10) texts << QString::number(speed);
  texts << QStringLiteral("200");
  texts << QStringLiteral("255(") + table.Text(QStringLiteral("Message77")) + QLatin1Char(')');
  return texts;
}

const QStringList& HoldTimeTexts() {
  static const QStringList texts = {
      "0",  "2",  "4",         "8",         "10",        "15",         "20",          "30",           "40",           "60",
      "90", "120(2Min)", "180(3Min)", "300(5Min)", "600(10Min)", "1800(30Min)", "3600(1Hour)", "10800(3Hour)", "18000(5Hour)", "32400(9Hour)",
  };
  return texts;
}

TNameTables BuildNameTables(const TUiTextTable& table, int programType, const QStringList& groupNames) {
  TNameTables t;
  QStringList kinds;
  for (int i = 1; i <= kKindCount; ++i)
    kinds << platform::AnsiToUnicode(table.Narrow(QStringLiteral("FileType") + QString::number(i)));
  t.kinds = TNameList(kinds);
  t.effects = TNameList(Numbered(table, QStringLiteral("EffectType"), kEffectTypeKeys));
  // DirType30 lands at position 29; replacing that one text below leaves the other codes where
  // they are.
  QStringList directions = Numbered(table, QStringLiteral("DirType"), kDirTypeKeys);
  // Boards of depth 2 have red and green LEDs only: their "yellow" has a name of its own.
  if (programType == 2) directions[29] = table.Text(QStringLiteral("DirType46"));
  t.directions = TNameList(directions);
  t.speeds = TNameList(SpeedTexts(table));
  t.holdTimes = TNameList(HoldTimeTexts());
  // Keeps at most kGroupCount names; a shorter list is not padded.
  t.groupNames = groupNames.mid(0, kGroupCount);
  return t;
}

}  // namespace lang
