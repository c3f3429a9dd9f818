/*
 * Turns a selector index into a sign record, and that record into the list name and board size to
 * show. It relies on the entries listing groups before signs, and on being given the records the
 * entries were made from.
 */
#include "app/BoardSelector.h"

#include "registry/BoardCommandLoop.h"
#include "registry/SignList.h"

int CountSignGroups(const std::vector<TSignRecord>& records) { return static_cast<int>(SignGroups(records).size()); }

QStringList BoardSelectorEntries(const std::vector<TSignRecord>& records) { return CommandTargetEntries(records); }

// With 2 groups and 5 signs, entry 1 is a group, entry 4 is sign 2 and entry 7 gives -1.
int SelectedSignIndex(const std::vector<TSignRecord>& records, int entryIndex, const QString& entryText) {
  if (entryIndex < 0) return -1;
  const int groups = CountSignGroups(records);
  if (entryIndex < groups) {
    const QString group = TrimRight(entryText);
    for (size_t i = 0; i < records.size(); ++i)
      if (SignGroupText(records[i]) == group) return static_cast<int>(i);
    return -1;
  }
  const int sign = entryIndex - groups;
  return sign < static_cast<int>(records.size()) ? sign : -1;
}

bool ChooseBoard(const std::vector<TSignRecord>& records, int entryIndex, const QString& entryText, TBoardChoice* choice) {
  *choice = {};
  const int record = SelectedSignIndex(records, entryIndex, entryText);
  // The choice has already been reset, so on false it holds the defaults.
  if (record < 0) return false;
  const TSignRecord& r = records[static_cast<size_t>(record)];
  const bool group = entryIndex < CountSignGroups(records);
  choice->record = record;
  choice->listName = group ? FieldText(r.LastListName2) : FieldText(r.LastListName);
  const TBoardModules size = SignBoardModules(r);
  choice->moduleWidth = size.width;
  choice->moduleHeight = size.height;
  return true;
}
