#include "schedule/ScheduleCapacity.h"

#include "platform/FileNames.h"

QString GridCellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* cell = grid.item(row, column);
  return cell ? cell->text() : QString();
}

void SetGridCellText(QTableWidget& grid, int row, int column, const QString& text) {
  QTableWidgetItem* cell = grid.item(row, column);
  if (cell) cell->setText(text);
  else grid.setItem(row, column, new QTableWidgetItem(text));
}

void ExchangeRowTexts(QTableWidget& grid, int current, int other) {
  for (int c = 1; c < grid.columnCount(); ++c) {
    QString intoCurrent = TrimRight(GridCellText(grid, other, c));
    QString intoOther = GridCellText(grid, current, c);
    SetGridCellText(grid, current, c, intoCurrent);
    SetGridCellText(grid, other, c, intoOther);
  }
}

QString ChangeFileExt(const QString& path, const QString& ext) {
  qsizetype cut = qMax(qMax(path.lastIndexOf('/'), path.lastIndexOf('\\')), path.lastIndexOf(':'));
  qsizetype dot = path.lastIndexOf('.');
  return (dot > cut ? path.left(dot) : path) + ext;
}

QString LowerExt(const QString& path) {
  qsizetype cut = qMax(qMax(path.lastIndexOf('/'), path.lastIndexOf('\\')), path.lastIndexOf(':'));
  qsizetype dot = path.lastIndexOf('.');
  return dot > cut ? path.mid(dot).toLower() : QString();
}

TScheduleCapacity::TScheduleCapacity(TSchedule& schedule, QTableWidget& grid, const TScheduleSettings& settings,
                                     const TBoardGeometry& board, TItemFileCache& files)
    : schedule_(schedule), grid_(grid), settings_(settings), board_(board), files_(files) {}

QString TScheduleCapacity::FileCell(int item) const { return GridCellText(grid_, item, 1); }

int TScheduleCapacity::TextItemPages(const QString& fileCell) {
  QString path = settings_.ImageFolder + "/" + ChangeFileExt(TrimRight(fileCell), ".dat");
  const TItemFileInfo& info = files_.Probe(path);
  return info.readable ? LayoutRecordPages(info.layout) : 1;
}

void TScheduleCapacity::AddRow(int item, const TCountRules& rules, TCountResult& count) {
  if (count.stopped || item < 0 || item >= kMaxScheduleItems || item == rules.skipItem) return;
  AddRecord(schedule_.Items[size_t(item)], FileCell(item), rules, count);
}

void TScheduleCapacity::AddRecord(const TScheduleItem& record, const QString& fileCell, const TCountRules& rules,
                                  TCountResult& count) {
  if (count.stopped) return;
  int kind = record.Kind;
  if (kind == kindEmpty) return;
  int pages = 1;
  if (kind == kindMovie && rules.openMovies) {
    const TItemFileInfo& movie = files_.Probe(settings_.VideoFolder + "/" + TrimRight(ItemName(record)));
    if (!movie.exists) {
      count.stopped = true;
      return;
    }
    count.moviePages += MoviePages(movie.size, board_.ModuleWidth, board_.ModuleHeight);
  } else if (kind == kindPicture) {
    pages = TextItemPages(fileCell);
  } else if (rules.infoTextRule && IsInfoKind(kind) && LowerExt(ItemName(record).trimmed()) == ".dat") {
    pages = kind == kindInfoFirst ? 0 : TextItemPages(fileCell);
  }
  count.pages += pages;
  ++count.items;
}

TCountResult TScheduleCapacity::CountRows(const TCountRules& rules) {
  TCountResult count;
  for (int item = 0; item < grid_.rowCount() && !count.stopped; ++item) AddRow(item, rules, count);
  return count;
}

TCountResult TScheduleCapacity::CountSchedulePages() {
  TCountRules rules;
  rules.skipItem = grid_.currentRow();
  rules.infoTextRule = true;
  return CountRows(rules);
}

int TScheduleCapacity::CountGeneralMessages(quint8 kind) {
  if (kind != kindMessageFirst) return 0;
  int current = grid_.currentRow(), messages = 0;
  for (int item = 0; item < grid_.rowCount() && item < kMaxScheduleItems; ++item)
    if (item != current && IsGeneralMessageKind(schedule_.Items[size_t(item)].Kind)) ++messages;
  return messages;
}

int TScheduleCapacity::GeneralMessageSlot(int row, quint8 kind) {
  if (kind != kindMessageFirst) return 0;
  int messages = 0;
  for (int item = 0; item < row - 1 && item < kMaxScheduleItems; ++item)
    if (IsGeneralMessageKind(schedule_.Items[size_t(item)].Kind)) ++messages;
  return messages % 10;
}

QString TScheduleCapacity::MemoryUsageText(const TAppServices& services) const {
  const QLocale& locale = settings_.Locale;
  auto number = [&](qint64 n) { return locale.toString(n).rightJustified(10, ' '); };
  int modules = board_.ModuleWidth * board_.ModuleHeight;
  qint64 basic = modules > 0 ? 5000 / modules : 0;
  qint64 sd = modules > 0 ? qint64(0x2000000) / modules : 0;
  QStringList lines;
  lines << services.UiText("FormMainLabel1") + " " + QString::number(board_.ModuleHeight) +
               services.UiText("FormUserSetGrid12") + " X " + QString::number(board_.ModuleWidth) +
               services.UiText("FormUserSetGrid13");
  lines << services.UiText("FormMainLabel2");
  lines << services.UiText("FormMainLabel3") + " " + number(basic);
  lines << services.UiText("FormMainLabel4") + " " + number(sd);
  lines << services.UiText("FormMainLabel5");
  lines << services.UiText("FormMainLabel6") + " " + number(schedule_.ListPageCount);
  lines << services.UiText("FormMainLabel7") + " " + number(schedule_.MoviePageCount);
  return lines.join("\r\n");
}
