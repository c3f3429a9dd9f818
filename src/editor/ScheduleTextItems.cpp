/*
 * Lets the text item command work on the schedule's grid and item table, and runs the text editor
 * on a single file. Cell writes are held for one row at a time until that row's item fields are
 * in, and are then merged into the item. A write to another row, the arrival of the fields or the
 * destructor writes the held row out. Rows given from outside count the title row, so row 5 is
 * item index 4.
 */
#include "editor/ScheduleTextItems.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

#include <cstring>

#include "editor/FormText.h"

namespace render {

QString TScheduleTextItems::FileCell(int row) const {
  if (row - 1 == pendingRow_ && !pendingFile_.isNull()) return pendingFile_;
  return grid_.FileText(row - 1);
}

// A change of row writes out the old row before the new one is checked, so a row past
// kMaxScheduleItems is refused but still ends the earlier hold.
bool TScheduleTextItems::Hold(int row) {
  if (row - 1 == pendingRow_) return true;
  ApplyPending();
  if (row < 1 || row > kMaxScheduleItems) return false;
  pendingRow_ = row - 1;
  return true;
}

void TScheduleTextItems::SetFileCell(int row, const QString& text) {
  // A null name stands for none given, so a null text is kept as an empty one and still reaches
  // the cell.
  if (Hold(row)) pendingFile_ = text.isNull() ? QStringLiteral("") : text;
}

void TScheduleTextItems::SetCellValue(int col, int row, qint32 value) {
  if (Hold(row)) pendingValues_.emplace_back(col, value);
}

void TScheduleTextItems::ApplyPending() {
  if (pendingRow_ < 0) return;
  const int row = pendingRow_;
  // Released before the grid is called, so a nested call would find nothing held and return.
  pendingRow_ = -1;
  TScheduleItem& item = grid_.Record(row);
  // Applied in order of arrival, so the later of two values for one column lands last.
  for (const auto& [col, value] : pendingValues_) grid_.SetColumnValue(item, col, value);
  pendingValues_.clear();
  const QString file = pendingFile_;
  pendingFile_ = QString();
  if (file.isNull()) grid_.ShowRow(row);
  else grid_.SetFileCell(row, file);  // the row shown again from its item
}

int TScheduleTextItems::CountSchedulePages() {
  const TCountResult count = grid_.Capacity().CountSchedulePages();
  schedule_.MoviePageCount = static_cast<int>(count.moviePages);
  return count.pages;
}

TTextItemFields TScheduleTextItems::ItemFields(int row) const {
  // An out-of-range row is clamped here, so row 0 reads the first item, while SetItemFields
  // ignores such a row.
  const TScheduleItem& item = schedule_.Items[size_t(std::clamp(row - 1, 0, kMaxScheduleItems - 1))];
  TTextItemFields f;
  f.Kind = item.Kind;
  f.FileName = QByteArray(item.FileName, kItemNameSize);
  f.MainEntryEffect = item.MainEntryEffect, f.MainEntryDirection = item.MainEntryDirection;
  f.MainExitEffect = item.MainExitEffect, f.MainExitDirection = item.MainExitDirection;
  f.SplitEntryEffect = item.SplitEntryEffect, f.SplitEntryDirection = item.SplitEntryDirection;
  f.SplitExitEffect = item.SplitExitEffect, f.SplitExitDirection = item.SplitExitDirection;
  f.BackgroundNumber = item.BackgroundNumber;
  f.Reserved2 = item.Reserved2;
  return f;
}

void TScheduleTextItems::SetItemFields(int row, const TTextItemFields& f) {
  if (row < 1 || row > kMaxScheduleItems) return;
  TScheduleItem& item = schedule_.Items[size_t(row - 1)];
  item.Kind = f.Kind;
  // Zeroed first so that a shorter name leaves no tail of the old one; a name of kItemNameSize
  // bytes or more fills the field without a closing zero.
  std::memset(item.FileName, 0, kItemNameSize);
  std::memcpy(item.FileName, f.FileName.constData(), size_t(std::min<qsizetype>(f.FileName.size(), kItemNameSize)));
  item.MainEntryEffect = f.MainEntryEffect, item.MainEntryDirection = f.MainEntryDirection;
  item.MainExitEffect = f.MainExitEffect, item.MainExitDirection = f.MainExitDirection;
  item.SplitEntryEffect = f.SplitEntryEffect, item.SplitEntryDirection = f.SplitEntryDirection;
  item.SplitExitEffect = f.SplitExitEffect, item.SplitExitDirection = f.SplitExitDirection;
  item.BackgroundNumber = f.BackgroundNumber;
  item.Reserved2 = f.Reserved2;
  // The editor has just written the item's file: the row is shown from the files as they are.
  grid_.Files().Invalidate();
  if (pendingRow_ == row - 1) ApplyPending();
  else grid_.ShowRow(row - 1);
}

bool RunTextItemCommand(TAppServices& services, const TTextItemCommandSettings& settings, TScheduleGrid& grid,
                        TSchedule& schedule, QWidget* owner) {
  // The rows are read from the files as they are when the command starts, not as last probed.
  grid.Files().Invalidate();
  // The destructor writes out a row still held when the command returns.
  TScheduleTextItems items(grid, schedule);
  return RunTextItemCommand(services, settings, items, owner);
}

TEditorResult RunTextEditorOnFile(TAppServices& services, const TTextEditorSettings& settings, const QString& path,
                                  QWidget* owner, const std::function<void(TFormText&)>& beforeRun) {
  TFormText editor(services, settings, owner);
  TEditorResult result;
  result.loaded = editor.LoadDataFile(path);
  if (!result.loaded) return result;
  editor.RichEdit(1)->document()->setModified(false);
  editor.SBCheck->setVisible(true);
  if (beforeRun) beforeRun(editor);
  editor.exec();
  result.applied = editor.ApplyTag == 1;
  result.currentFile = editor.CaptionFileName;
  result.gifEdit = editor.cbGifEdit->isChecked();
  return result;
}

}  // namespace render
