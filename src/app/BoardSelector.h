#pragma once
// What the main window's board selector means: its entries are the groups of the sign list (in
// order of first occurrence, names compared right-trimmed and case included) followed by every
// sign; an entry below the group count is a group, any other one sign. Choosing one tells which
// record stands for it, which schedule was last sent to it and the board size it has.
#include <QString>
#include <QStringList>
#include <vector>

#include "registry/SignRecord.h"

// The number of group entries, from the records (not from the box).
int CountSignGroups(const std::vector<TSignRecord>& records);

// The entries of the selector: groups first, then signs.
QStringList BoardSelectorEntries(const std::vector<TSignRecord>& records);

// The record an entry stands for: for a group the first member whose group equals the entry's
// right-trimmed text, for a sign its own record. -1 when there is none (no entry selected, a text
// that names no group, an index beyond the signs).
int SelectedSignIndex(const std::vector<TSignRecord>& records, int entryIndex, const QString& entryText);

struct TBoardChoice {
  int record = -1;
  QString listName;  // name of the schedule last sent to it (its own, or as a member of its group)
  int moduleWidth = 6;
  int moduleHeight = 2;
};

// The choice an entry makes; false when it stands for no record.
bool ChooseBoard(const std::vector<TSignRecord>& records, int entryIndex, const QString& entryText, TBoardChoice* choice);
