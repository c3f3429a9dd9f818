// Schedule files into the grid: reading, opening and appending.
#include <QFileInfo>
#include <algorithm>

#include "platform/FileNames.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ui/ScheduleGrid.h"

void TScheduleGrid::LogOutcome(const QString& path, bool ok) {
  services_.WriteLog(QString(), platform::FileNamePart(path) + (ok ? " [OK]" : " [FAIL]"), ok ? clBlack : clRed);
}

bool TScheduleGrid::ReadScheduleFile(const QString& path) {
  QString found = platform::FindPathNoCase(path);
  if (!QFileInfo::exists(found)) return false;
  TScheduleFileRead file = ReadScheduleRecords(found);
  if (!file.opened) return false;
  schedule_.Clear();
  std::copy(file.items.begin(), file.items.end(), schedule_.Items.begin());
  schedule_.ScheduleCount = int(file.items.size());
  if (file.recordsInFile > kMaxScheduleItems)
    services_.WriteLog(QString(), platform::FileNamePart(path) + ": " + QString::number(file.recordsInFile) +
                                      " > " + QString::number(kMaxScheduleItems), clRed);
  return true;
}

bool TScheduleGrid::OpenScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(files_);
  QString found = platform::FindPathNoCase(path);
  TScheduleFileRead file = ReadScheduleRecords(found);
  if (!file.opened) {
    LogOutcome(path, false);
    return false;
  }
  bool result = true;
  int pages = 0;
  schedule_.MoviePageCount = 0;
  const std::vector<TScheduleItem>& records = file.items;
  int count = int(records.size());

  // One row per record, as far as the page and item limits go; the records past them are kept
  // and told once the rows are filled (nothing is being added, so there is no refusal box).
  TCountResult running = capacity_.CountRows({});
  InsertRows(qMax(count - 1, 0), running, count, false);

  // Every record of the file goes into the table, also those that got no row, and what the rows
  // do not show is kept for the save; then the rows show their records.
  int rows = qMin(grid_.rowCount(), count);
  schedule_.Clear();
  std::copy(records.begin(), records.end(), schedule_.Items.begin());
  if (rows > 0) {
    const TRowFill fill = ShowRows(0, rows - 1, false, true);
    pages += fill.pages;
    schedule_.MoviePageCount += int(fill.moviePages);
    if (fill.missing) result = false;
  }
  schedule_.ScheduleCount = count;
  schedule_.NotShown = RecordsNotShown(file, rows);
  schedule_.ListPageCount = pages;
  ShowMemoryUsage();
  host_.DrawItemOnBoardImage(CurrentItem() + 1);
  ReportOpenedList(path, rows, file);
  LogOutcome(path, result);
  return result;
}

void TScheduleGrid::ReportOpenedList(const QString& path, int shown, const TScheduleFileRead& file) {
  QStringList findings;
  const qint64 notShown = file.recordsInFile - shown;
  if (notShown > 0)
    findings << services_.UiText("ScheduleItemsNotShown").arg(notShown).arg(file.recordsInFile).arg(settings_.LimitSchCnt);
  const int messages = int(std::count_if(file.items.begin(), file.items.end(),
                                         [](const TScheduleItem& r) { return IsGeneralMessageKind(r.Kind); }));
  const int messageLimit = GeneralMessageLimit(settings_);
  if (messages > messageLimit) findings << services_.UiText("ScheduleTooManyMessages").arg(messages).arg(messageLimit);
  if (findings.isEmpty()) return;
  const QString name = platform::FileNamePart(path);
  for (const QString& finding : findings) services_.WriteLog(QString(), name + ": " + QString(finding).replace("\r\n", " "), clRed);
  ShowLinesNotice(services_, name, findings.join("\r\n\r\n"));
}

bool TScheduleGrid::AppendScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(files_);
  TScheduleFileRead file = ReadScheduleRecords(platform::FindPathNoCase(path));
  if (!file.opened) {
    LogOutcome(path, false);
    return false;
  }
  bool result = true;
  int pages = 0;
  std::vector<TScheduleItem> records = std::move(file.items);
  int count = int(records.size());
  int oldRows = grid_.rowCount();
  SetCurrentItem(oldRows - 1);
  int existing = capacity_.CountGeneralMessages(kindMessageFirst);

  // Every record is checked before its own row: the one that reaches the limit gets none.
  int messages = 0, wanted = 0;
  bool messageLimit = false;
  for (int i = 0; i < count && !messageLimit; ++i) {
    messageLimit = IsGeneralMessageKind(records[size_t(i)].Kind) && existing + ++messages >= settings_.SvrMsgMaxCnt;
    if (!messageLimit) ++wanted;
  }
  TCountResult running = capacity_.CountRows({});
  if (InsertRows(wanted, running, kMaxScheduleItems) && messageLimit) ShowLimitBox();

  // The appended records go into the table numbered after the rows there, then show.
  const std::vector<TScheduleItem> backgrounds = columns_.background ? ReadBackgroundList() : std::vector<TScheduleItem>{};
  {
    TGridCellBatch cells(grid_);
    for (int row = oldRows; row < grid_.rowCount(); ++row) {
      TScheduleItem& record = schedule_.Items[size_t(row)];
      record = records[size_t(row - oldRows)];
      record.Valid = 1;
      record.Number = qint32(qint64(record.Number) + oldRows);
      TRowFill fill;
      WriteRowTexts(row, RowTextsWith(row, backgrounds, fill, true, true));
      if (fill.missing) {
        record.Valid = 0;
        result = false;
      }
      pages += fill.pages;
      schedule_.MoviePageCount += int(fill.moviePages);
    }
  }
  schedule_.ListPageCount += pages;
  ShowMemoryUsage();
  host_.DrawItemOnBoardImage(CurrentItem() + 1);
  LogOutcome(path, result);
  return result;
}
