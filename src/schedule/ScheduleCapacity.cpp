/*
 * Counts the pages and items of the schedule list and writes the memory panel's text. Row counts
 * run through AddRow, which picks the rows and fetches a cell text where it is needed, and
 * AddRecord, which weighs one record by its kind. Both add to a shared result whose stopped flag
 * ends the count. Two memos save repeated work: the pages of the last text cell, tied to the file
 * cache's generation, and the last panel text, tied to its inputs.
 */
#include "schedule/ScheduleCapacity.h"

#include "platform/FileNames.h"
#include "schedule/CellTexts.h"

TScheduleCapacity::TScheduleCapacity(TSchedule& schedule, const QItemSelectionModel& grid,
                                     const TScheduleSettings& settings, const TBoardGeometry& board,
                                     TItemFileCache& files, TFileText fileText)
    : schedule_(schedule), grid_(grid), settings_(settings), board_(board), files_(files), fileText_(std::move(fileText)) {}

// Without a text source the cell counts as blank.
QString TScheduleCapacity::FileCell(int item) const { return fileText_ ? fileText_(item) : QString(); }

// The memo holds one cell. A new cell or image folder replaces it and clears its pages; after an
// Invalidate() only the generation differs, so the path is kept and the file probed again.
int TScheduleCapacity::TextItemPages(const QString& fileCell) {
  // Counts ask for the same cell row after row (a new row's blank one while a list opens).
  // A probe holds until the cache is invalidated, so the same cell under the same generation has the same pages.
  if (fileCell != textCell_.cell || settings_.ImageFolder != textCell_.folder)
    textCell_ = {fileCell, settings_.ImageFolder, settings_.ImageFolder + "/" + platform::ChangeFileExt(TrimRight(fileCell), ".dat"), 0, std::nullopt};
  else if (textCell_.pages && textCell_.generation == files_.Generation())
    return *textCell_.pages;
  const TItemFileInfo& info = files_.Probe(textCell_.path);
  textCell_.generation = files_.Generation();
  // A text item whose file cannot be read still takes one page.
  textCell_.pages = info.readable ? LayoutRecordPages(info.layout) : 1;
  return *textCell_.pages;
}

// Rows outside the item table and the rule's skipped row add nothing, not even an item.
void TScheduleCapacity::AddRow(int item, const TCountRules& rules, TCountResult& count) {
  if (count.stopped || item < 0 || item >= kMaxScheduleItems || item == rules.skipItem) return;
  const TScheduleItem& record = schedule_.Items[size_t(item)];
  // Only text items are counted by their file cell; a count runs over every row at each insertion.
  const bool byCell = record.Kind == kindPicture || (rules.infoTextRule && IsInfoKind(record.Kind));
  // The kinds that get a cell here must cover those AddRecord passes to TextItemPages; otherwise a
  // blank name would be probed.
  AddRecord(record, byCell ? FileCell(item) : QString(), rules, count);
}

void TScheduleCapacity::AddRecord(const TScheduleItem& record, const QString& fileCell, const TCountRules& rules,
                                  TCountResult& count) {
  if (count.stopped) return;
  int kind = record.Kind;
  // An empty record is neither an item nor a page.
  if (kind == kindEmpty) return;
  int pages = 1;
  if (kind == kindMovie && rules.openMovies) {
    const TItemFileInfo& movie = files_.Probe(settings_.VideoFolder + "/" + TrimRight(ItemName(record)));
    if (!movie.exists) {
      // A missing movie stops the whole count before its own item is added; the totals of earlier
      // rows stay, so a caller must look at stopped before using them.
      count.stopped = true;
      return;
    }
    // Movie pages are kept apart; the movie also adds the usual one to pages.
    count.moviePages += MoviePages(movie.size, board_.ModuleWidth, board_.ModuleHeight);
  } else if (kind == kindPicture) {
    pages = TextItemPages(fileCell);
  } else if (rules.infoTextRule && IsInfoKind(kind) && platform::LowerExt(ItemName(record).trimmed()) == ".dat") {
    // The first information kind adds an item but no page; the others take the pages of their
    // layout record. Information items with another extension keep one page.
    pages = kind == kindInfoFirst ? 0 : TextItemPages(fileCell);
  }
  count.pages += pages;
  ++count.items;
}

// Ends early once a row sets stopped, and the result then covers only the rows before it.
TCountResult TScheduleCapacity::CountRows(const TCountRules& rules) {
  TCountResult count;
  const int rows = RowCount();
  for (int item = 0; item < rows && !count.stopped; ++item) AddRow(item, rules, count);
  return count;
}

TCountResult TScheduleCapacity::CountSchedulePages() {
  TCountRules rules;
  // The current row is left out, so the result tells what the other rows take.
  rules.skipItem = CurrentRow();
  rules.infoTextRule = true;
  return CountRows(rules);
}

// Only kindMessageFirst is counted for, though every general-message kind in the list adds to the
// number. The current row is left out.
int TScheduleCapacity::CountGeneralMessages(quint8 kind) {
  if (kind != kindMessageFirst) return 0;
  int current = CurrentRow(), messages = 0;
  for (int item = 0; item < RowCount() && item < kMaxScheduleItems; ++item)
    if (item != current && IsGeneralMessageKind(schedule_.Items[size_t(item)].Kind)) ++messages;
  return messages;
}

// Looks at the items before index row - 1, so for row 5 at items 0 to 3. The slot runs from 0 to 9
// and starts over: 12 messages before the row give slot 2.
int TScheduleCapacity::GeneralMessageSlot(int row, quint8 kind) {
  if (kind != kindMessageFirst) return 0;
  int messages = 0;
  for (int item = 0; item < row - 1 && item < kMaxScheduleItems; ++item)
    if (IsGeneralMessageKind(schedule_.Items[size_t(item)].Kind)) ++messages;
  return messages % 10;
}

QString TScheduleCapacity::MemoryUsageText(const TAppServices& services) const {
  static const QString kLabelKeys[kPanelLabelCount] = {
      QStringLiteral("FormMainLabel1"), QStringLiteral("FormUserSetGrid12"), QStringLiteral("FormUserSetGrid13"),
      QStringLiteral("FormMainLabel2"), QStringLiteral("FormMainLabel3"),    QStringLiteral("FormMainLabel4"),
      QStringLiteral("FormMainLabel5"), QStringLiteral("FormMainLabel6"),    QStringLiteral("FormMainLabel7")};
  // Every row a command inserts shows the panel again: the text is made anew only when one of its
  // inputs changed.
  TPanelInputs inputs;
  // The labels are taken by position in MakeMemoryUsageText, so the order of the keys must match
  // the lines built there.
  for (int i = 0; i < kPanelLabelCount; ++i) inputs.labels[size_t(i)] = services.UiText(kLabelKeys[i]);
  inputs.locale = settings_.Locale;
  // Height comes before width here, and the text is built from these positions. Any new value the
  // text shows must join the inputs, or a change to it would leave the old text standing.
  inputs.numbers = {board_.ModuleHeight, board_.ModuleWidth, schedule_.ListPageCount, schedule_.MoviePageCount};
  if (panel_ && panel_->inputs == inputs) return panel_->text;
  panel_ = TPanel{inputs, MakeMemoryUsageText(inputs)};
  return panel_->text;
}

QString TScheduleCapacity::MakeMemoryUsageText(const TPanelInputs& inputs) {
  const QLocale& locale = inputs.locale;
  const auto& label = inputs.labels;
  const qint64 height = inputs.numbers[0], width = inputs.numbers[1];
  auto number = [&](qint64 n) { return locale.toString(n).rightJustified(10, ' '); };
  int modules = int(width) * int(height);
  // An 8 x 4 board has 32 modules: 5000 / 32 gives 156 and 0x2000000 / 32 gives 1048576. A board
  // without a size shows 0 for both.
  qint64 basic = modules > 0 ? 5000 / modules : 0;
  qint64 sd = modules > 0 ? qint64(0x2000000) / modules : 0;
  QStringList lines;
  lines << label[0] + " " + QString::number(height) + label[1] + " X " + QString::number(width) + label[2];
  lines << label[3];
  lines << label[4] + " " + number(basic);
  lines << label[5] + " " + number(sd);
  lines << label[6];
  lines << label[7] + " " + number(inputs.numbers[2]);
  lines << label[8] + " " + number(inputs.numbers[3]);
  return lines.join("\r\n");
}
