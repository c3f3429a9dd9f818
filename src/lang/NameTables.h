#pragma once
// The display-name lists that the schedule grids and pickers show: item kinds, effect groups,
// directions, speeds, hold times and group names. Position in a list is the code it names.
//
// A language file may give two entries of one list the same text; a name is therefore mapped
// back to its code by the position it was chosen at, never by the first equal text, so every
// code stays reachable.
#include <QString>
#include <QStringList>

#include "lang/UiTextTable.h"

namespace lang {

class TNameList {
 public:
  TNameList() = default;
  explicit TNameList(QStringList names) : names_(std::move(names)) {}

  int Count() const { return static_cast<int>(names_.size()); }
  const QStringList& Names() const { return names_; }

  // The name of a code; empty for a code outside the list.
  QString NameOf(int code) const { return code >= 0 && code < Count() ? names_[code] : QString(); }

  // The code a picker position stands for; -1 outside the list.
  int CodeAt(int position) const { return position >= 0 && position < Count() ? position : -1; }

  // The code of a name taken from a cell that was filled from code `shownCode`: that code while
  // the name still stands there, otherwise the first position holding the name; -1 when none.
  int CodeOfName(const QString& name, int shownCode = -1) const;

 private:
  QStringList names_;
};

inline constexpr int kKindCount = 100;
// The numbered name keys the effect and direction lists are read from (EffectType1 .., DirType1
// ..). The codes they name are the effect table's (schedule/EffectCodes.h), which holds these
// counts to its own.
inline constexpr int kEffectTypeKeys = 13;
inline constexpr int kDirTypeKeys = 34;
inline constexpr int kGroupCount = 10;

struct TNameTables {
  TNameList kinds;       // FileType1 .. FileType100: kinds 0 .. 99
  TNameList effects;     // EffectType1 .. EffectType13: groups 0 .. 12
  TNameList directions;  // DirType1 .. DirType34: directions 0 .. 33 (29 is DirType46 at depth 2)
  TNameList speeds;      // the speed picker, 19 texts
  TNameList holdTimes;   // the hold-time picker, 20 texts
  QStringList groupNames;
};

// Builds the lists from the table; programType is the board's colour depth (2, 3, 8, 24).
TNameTables BuildNameTables(const TUiTextTable& table, int programType, const QStringList& groupNames);

// "0(" + Message76 + ")", "10" .. "160", "200", "255(" + Message77 + ")".
QStringList SpeedTexts(const TUiTextTable& table);

// The twenty hold-time presets, the same in every language.
const QStringList& HoldTimeTexts();

}  // namespace lang
