// The advanced editor's cell editing: the grid's keys, the editor of each column that Enter opens,
// and the notifications of the in-cell editor that apply a pick. The kind choice, the lists, the
// default directions and the picture check are the grid editing's; this file gives them the
// editor's columns and its rules.
#include <QFileInfo>
#include <QTableWidget>

#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "schedule/EffectCodes.h"
#include "schedule/advanced/FormEffect.h"
#include "schedule/ui/DefaultDirections.h"
#include "schedule/ui/FormScheduleTime.h"
#include "schedule/ui/ItemPictureCheck.h"
#include "schedule/ui/KindChoice.h"

// ---------------------------------------------------------------------------------------------
// The editor's grid as a kind choice fills it: every column, its own rows and page counts. One
// choice counts the list once: each file's row is tested as one more row of the count so far, as
// a file's row is written once its test passed and the choice ends at a refusal. Rows added at the
// end of the list are held here and put into the grid at once when the choice asks the grid
// anything or ends (a hundred single insertions, each moving the current row, cost more than the
// files they show); the records behind them are in the list at once.

class TFormEffectKindTarget : public TKindChoiceTarget {
 public:
  explicit TFormEffectKindTarget(TFormEffect& form) : f_(form) {}
  ~TFormEffectKindTarget() override { Flush(); }

  int CurrentRow() const override { return held_.empty() ? f_.Row() - 1 : GridRows() + int(held_.size()) - 1; }
  TScheduleItem& Item(int row) override {
    return f_.context_.Schedule.Items[size_t(qBound(0, row, kMaxScheduleItems - 1))];
  }
  QString FileCell(int row) const override {
    if (const TFormEffect::TRowCells* held = Held(row)) return (*held)[effectcol::File].value_or(QString());
    return f_.Cells(effectcol::File, row + 1);
  }
  void SetFileCell(int row, const QString& text) override { Write(row, effectcol::File, text); }
  bool HasField(TCellField field) const override { return ColumnOf(field) < f_.StringGrid->columnCount(); }
  void SetCell(int row, TCellField field, const QString& text) override {
    if (HasField(field)) Write(row, ColumnOf(field), text);
  }
  bool InsertRow() override {
    TItemFileCache::TBatch batch(f_.context_.Files);
    const int rows = GridRows() + int(held_.size());
    if (CurrentRow() != rows - 1) {  // inside the list: the rows below move at once
      Flush();
      return f_.InsertCountedRow(placed_, false);  // the chosen file's row writes every cell
    }
    if (!f_.MayInsertRow(placed_, rows)) return false;
    f_.context_.Schedule.Items[size_t(rows)] = FreshScheduleItem();  // a new row stands for a new item
    held_.emplace_back(size_t(f_.StringGrid->columnCount()));
    return true;
  }
  TCountResult CountWith(int row, const TScheduleItem& record, const QString& fileCell) override {
    TCountRules rules;
    rules.skipItem = row;
    if (row >= 0 || !counted_) {
      Flush();
      placed_ = f_.capacity_->CountRows(rules);
    } else {
      placed_ = tested_;  // the row tested last has been written
    }
    counted_ = true;
    tested_ = placed_;
    f_.capacity_->AddRecord(record, fileCell, {}, tested_);
    return tested_;
  }
  TCountResult CountList() override {
    Flush();
    return f_.capacity_->CountRows({});
  }
  int CountGeneralMessages() override {
    Flush();
    return f_.capacity_->CountGeneralMessages(kindMessageFirst);
  }
  void ShowListPages(const TCountResult& count) override {
    Flush();
    f_.context_.Schedule.ListPageCount = count.pages;
    f_.context_.Schedule.MoviePageCount = int(count.moviePages);
    f_.ShowMemoryUsage();
  }
  void FocusGrid() override {
    Flush();
    f_.StringGrid->setFocus();
  }
  // The held rows into the grid.
  void Flush() {
    if (held_.empty()) return;
    const std::vector<TFormEffect::TRowCells> rows = std::move(held_);
    held_.clear();
    f_.AppendFilledRows(rows);
  }

 private:
  int GridRows() const { return f_.StringGrid->rowCount(); }
  const TFormEffect::TRowCells* Held(int row) const {
    const int k = row - GridRows();
    return k >= 0 && k < int(held_.size()) ? &held_[size_t(k)] : nullptr;
  }
  void Write(int row, int column, const QString& text) {
    const int k = row - GridRows();
    if (k < 0 || k >= int(held_.size())) return f_.SetCells(column, row + 1, text);
    if (column < int(held_[size_t(k)].size())) held_[size_t(k)][size_t(column)] = text;
  }
  static int ColumnOf(TCellField field) {
    switch (field) {
      case TCellField::Effect: return effectcol::MainEntryEffect;
      case TCellField::Direction: return effectcol::MainEntryDirection;
      case TCellField::ExitEffect: return effectcol::MainExitEffect;
      case TCellField::ExitDirection: return effectcol::MainExitDirection;
      case TCellField::SplitEffect: return effectcol::SplitEntryEffect;
      case TCellField::SplitDirection: return effectcol::SplitEntryDirection;
      case TCellField::SplitExitEffect: return effectcol::SplitExitEffect;
      case TCellField::SplitExitDirection: return effectcol::SplitExitDirection;
      case TCellField::Speed: return effectcol::Speed;
      case TCellField::Hold: return effectcol::Hold;
      case TCellField::Background: return effectcol::Background;
      case TCellField::ShowPeriod: return effectcol::ShowPeriod;
    }
    return effectcol::ShowPeriod + 1;
  }

  TFormEffect& f_;
  bool counted_ = false;
  TCountResult placed_;  // the list before the row under test
  TCountResult tested_;  // and with it
  std::vector<TFormEffect::TRowCells> held_;  // rows after the grid's last, not yet in it
};

namespace {

// The effect cell each direction column follows.
int EffectColumnOf(int directionColumn) { return directionColumn - 1; }

// The directions the editor offers: the grid editing's rows, with 3D Effect only in the main
// area's entry and Shift's directions by the area and phase (a text two boards high leaves up).
std::vector<TDirectionRow> EditorDirectionRows(int column, bool tallText) {
  std::vector<TDirectionRow> rows;
  for (TDirectionRow row : GridDirectionRows()) {
    const bool threeD = row.groups == std::vector<int>{eff3D};
    const bool shift = row.groups == std::vector<int>{effShift};
    if (threeD && column != effectcol::MainEntryDirection) continue;
    if (shift && column == effectcol::MainExitDirection)
      row.directions = tallText ? std::vector<int>{dirUp, dirUpDown} : std::vector<int>{dirLeft, dirRight, dirUp, dirDown, dirUpDown};
    if (shift && column == effectcol::SplitExitDirection) row.directions = {dirLeft, dirRight, dirUp, dirDown, dirUpDown};
    rows.push_back(row);
  }
  return rows;
}

// A show period every field of which the dialog can show (all zero: none).
bool ShowPeriodInRange(const TShowPeriod& p) {
  auto side = [](quint8 month, quint8 day, quint8 hour, quint8 minute) {
    return month <= 12 && day <= 31 && hour <= 23 && minute <= 59;
  };
  return p.WeekdayMask <= 127 && side(p.OnMonth, p.OnDay, p.OnHour, p.OnMinute) &&
         side(p.OffMonth, p.OffDay, p.OffHour, p.OffMinute);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The grid's keys.

void TFormEffect::StringGridKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const TGridKeyPlan plan = GridKeyPlan(key, shift, RowCount() - 1);
  if (plan.openEditor) {
    const int column = StringGrid->currentColumn();
    if (column <= effectcol::Number || column > effectcol::ShowPeriod) {
      key = 0;
      return;
    }
    EditRow([&] { OpenColumnEditor(column); });  // the show period's dialog changes the row at once
    return;
  }
  for (TGridCommand command : plan.commands) RunGridCommand(command);
  // A command that moved the current row already put it where it belongs.
  if (plan.movedRow) key = 0;
}

void TFormEffect::RunGridCommand(TGridCommand command) {
  switch (command) {
    case TGridCommand::Add: return BAddClick();
    case TGridCommand::Delete: return BDeleteClick();
    case TGridCommand::Up: return BUpClick();
    case TGridCommand::Down: return BDownClick();
    case TGridCommand::New: return BNewClick();
    case TGridCommand::Open: return BOpenClick();
    case TGridCommand::Save: return BSaveClick();
    case TGridCommand::SaveAs: return BSaveAsClick();
    case TGridCommand::Close: return;  // the editor has no close-list key
  }
}

bool TFormEffect::OpenColumnEditor(int column) {
  switch (column) {
    case effectcol::File: return OpenKindEditor();
    case effectcol::MainEntryEffect:
    case effectcol::MainExitEffect:
    case effectcol::SplitEntryEffect:
    case effectcol::SplitExitEffect: return OpenEffectEditor(column);
    case effectcol::Speed: return OpenSpeedEditor();
    case effectcol::Hold: return OpenHoldEditor();
    case effectcol::Background: return OpenBackgroundEditor();
    case effectcol::ShowPeriod: return EditShowPeriod();
    default: return OpenDirectionEditor(column);
  }
}

// ---------------------------------------------------------------------------------------------
// The column editors.

TScheduleItem& TFormEffect::RowItem() { return context_.Schedule.Items[size_t(qBound(1, Row(), kMaxScheduleItems) - 1)]; }

// The layout record of the row's text item, read from the .dat of its name.
QByteArray TFormEffect::ItemLayout() const {
  return ContentLayoutRecord(TrimRight(Cells(effectcol::File, Row())), context_.Names.KindNames,
                             context_.Settings.ImageFolder, true);
}

// The picture check of a picture item before its exit is edited; true when it refused.
bool TFormEffect::PictureRefused() {
  const QString item = TrimRight(Cells(effectcol::File, Row()));
  if (!IsPictureFileName(item)) return false;
  const QString path = context_.Settings.ImageFolder + "/" + item;
  return !CheckItemPicture(path, ExtensionOf(item), context_.Board.ProgramType, context_.Services, context_.Editors)
              .passed;
}

bool TFormEffect::OpenKindEditor() {
  const TCellList list = KindList(context_.Editor.Edit, context_.Names.KindNames);
  if (list.IsEmpty()) return false;  // nothing the settings allow: no editor
  OpenCellCombo(list, TKeySet::Plain, StringGrid->columnWidth(effectcol::File),
                IsBlankCell(Cells(effectcol::File, Row())));
  return true;
}

bool TFormEffect::OpenEffectEditor(int column) {
  const QString itemCell = Cells(effectcol::File, Row());
  const QString item = TrimRight(itemCell);
  const TScheduleNames& names = context_.Names;
  if (IsBlankCell(itemCell) || IsMovieFileName(item) || IsGeneralMessageContent(item, names.KindNames)) return false;
  if (column == effectcol::MainExitEffect) {
    if (TrimRight(Cells(effectcol::MainEntryEffect, Row())) == TScheduleNames::At(names.EffectNames, eff3D)) return false;
  } else if (TrimRight(Cells(column, Row())) == names.NoEffect) {
    return false;
  }
  const bool split = column == effectcol::SplitEntryEffect || column == effectcol::SplitExitEffect;
  if (split) FreeCellCombo();
  const QByteArray layout = column == effectcol::SplitEntryEffect ? QByteArray(kLayoutRecordSize, '\0') : ItemLayout();
  const quint8 form = quint8(layout.at(9)), wide = quint8(layout.at(10)), high = quint8(layout.at(11));
  if (column == effectcol::MainExitEffect && form == 0 && (wide > 1 || high > 1)) return false;
  if (column == effectcol::SplitExitEffect && wide > 1) return false;
  // A picture that cannot be shown gets no exit effect; the key handling still goes on.
  if (column == effectcol::MainExitEffect && PictureRefused()) return true;
  TEffectListRules rules;
  rules.shiftLimited = context_.Editor.Edit.FlagLimitHoriEffect && context_.Editor.Edit.FlagLimitVertEffect;
  rules.lastGroup = split ? effBlinkText : effTest;
  rules.threeD = column == effectcol::MainEntryEffect && form == 0 && high <= 1;
  rules.leadingNoEffect = column == effectcol::MainExitEffect;
  const TCellList list = EffectList(names, rules);
  int width = StringGrid->columnWidth(column);
  if (split) width = qMax(width, 10 * LongestEntry(list) + 15);
  OpenCellCombo(list, split ? TKeySet::Plain : TKeySet::Effect, width);
  return true;
}

bool TFormEffect::OpenDirectionEditor(int column) {
  const QString itemCell = Cells(effectcol::File, Row());
  const QString item = TrimRight(itemCell);
  const TScheduleNames& names = context_.Names;
  const bool split = column == effectcol::SplitEntryDirection || column == effectcol::SplitExitDirection;
  if (split && IsBlankCell(itemCell)) return false;
  if (IsMovieFileName(item) || TrimRight(Cells(column, Row())) == names.NoEffect ||
      IsGeneralMessageContent(item, names.KindNames))
    return false;
  if (column == effectcol::MainExitDirection &&
      TrimRight(Cells(effectcol::MainEntryEffect, Row())) == TScheduleNames::At(names.EffectNames, eff3D))
    return false;
  const QByteArray layout =
      column == effectcol::SplitEntryDirection ? QByteArray(kLayoutRecordSize, '\0') : ItemLayout();
  const quint8 form = quint8(layout.at(9)), wide = quint8(layout.at(10)), high = quint8(layout.at(11));
  if (column == effectcol::MainExitDirection && form == 0 && wide >= 2) return false;
  if (column == effectcol::SplitExitDirection && wide >= 2) return false;
  if (column == effectcol::MainExitDirection && PictureRefused()) return true;
  TDirectionListRules rules;
  rules.leftToAdd = column == effectcol::MainEntryDirection && (form == 0 || PrefixedKind(item, names.KindNames) >= 0);
  rules.noBlue = context_.Board.ProgramType == 2;
  const TCellList list =
      DirectionList(Cells(EffectColumnOf(column), Row()), names, EditorDirectionRows(column, high >= 2), rules);
  if (list.IsEmpty()) return false;  // an effect without directions: no editor
  OpenCellCombo(list, TKeySet::Plain, StringGrid->columnWidth(column));
  return true;
}

bool TFormEffect::OpenSpeedEditor() {
  const QString itemCell = Cells(effectcol::File, Row());
  if (IsBlankCell(itemCell)) return false;
  OpenCellCombo(SpeedList(context_.Names, IsMovieFileName(TrimRight(itemCell))), TKeySet::Plain,
                StringGrid->columnWidth(effectcol::Speed));
  return true;
}

bool TFormEffect::OpenHoldEditor() {
  const QString itemCell = Cells(effectcol::File, Row());
  if (IsBlankCell(itemCell) || IsMovieFileName(TrimRight(itemCell)) ||
      TrimRight(Cells(effectcol::Hold, Row())) == context_.Names.NoEffect)
    return false;
  OpenCellCombo(HoldList(context_.Names), TKeySet::Plain, StringGrid->columnWidth(effectcol::Hold));
  return true;
}

// Only boards up to 32 modules wide have backgrounds; the list is read afresh every time.
bool TFormEffect::OpenBackgroundEditor() {
  const QString listPath = context_.Settings.BackgroundListPath;
  if (IsBlankCell(Cells(effectcol::File, Row())) || context_.Board.ModuleWidth > 32 || listPath.isEmpty() ||
      !QFileInfo::exists(platform::FindPathNoCase(listPath)))
    return false;
  FreeCellCombo();
  const TCellList list = BackgroundList(context_.Names, listPath);
  OpenCellCombo(list, TKeySet::Plain, qMax(StringGrid->columnWidth(effectcol::Background), 8 * LongestEntry(list)));
  return true;
}

// The show period of the row's item through the dialog. The cell is read for the dialog only:
// the item and the cell change on OK alone, from values the dialog has checked.
bool TFormEffect::EditShowPeriod() {
  if (!context_.Editor.FlagViewSchTime || StringGrid->columnCount() <= effectcol::ShowPeriod) return true;
  TShowPeriod period{};
  if (!ParseShowPeriodCell(TrimRight(Cells(effectcol::ShowPeriod, Row())), &period)) period = TShowPeriod{};
  if (!ShowPeriodInRange(period)) {
    const QString text = context_.Services.UiText(QStringLiteral("Message109"));
    context_.Services.WriteLog(QString(), Cells(effectcol::ShowPeriod, Row()) + " " + text, clRed);
    ShowNotice(context_.Services, text);
    period = TShowPeriod{};
  }
  TFormScheduleTime dialog(context_.Services, this);
  ShowPeriodDialog = &dialog;
  dialog.SetShowPeriod(period);
  const int result = runShowPeriodDialog ? runShowPeriodDialog(dialog) : dialog.exec();
  if (result == TFormScheduleTime::ResultApply) {
    RowItem().Period = dialog.ShowPeriod();
    SetCells(effectcol::ShowPeriod, Row(), ShowPeriodCellText(RowItem().Period));
  }
  ShowPeriodDialog = nullptr;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The in-cell editor's notifications.

void TFormEffect::OnEditorCommand(int code) {
  if (!CellCombo) return;
  switch (code) {
    case TCellComboEditor::KillFocus:
    case TCellComboEditor::CloseUp:
    case TCellComboEditor::SelEndCancel:
      CellCombo->hide();
      StringGrid->setFocus();
      return;
    case TCellComboEditor::SelEndOk:
      break;
    default:
      return;
  }
  const int column = Col();
  if (column == effectcol::File) return EditRow([&] { ApplyKindChoice(); });
  if (column > effectcol::ShowPeriod || column == effectcol::Number) return;
  EditRow([&] {
    if (column == effectcol::MainEntryEffect || column == effectcol::MainExitEffect ||
        column == effectcol::SplitEntryEffect || column == effectcol::SplitExitEffect) {
      ApplyEffectChoice(column);
    } else if (column != effectcol::ShowPeriod && CellCombo->ChosenIsEntry()) {
      SetCells(column, Row(), TrimRight(CellCombo->ChosenCaption()));
    }
  });
  StringGrid->setFocus();
}

void TFormEffect::EditRow(const std::function<void()>& edit) {
  // What an edit can change of the current row: its cells and its record.
  const int row = Row();
  auto state = [this, row] {
    QStringList cells;
    for (int column = 0; column < StringGrid->columnCount(); ++column) cells << Cells(column, row);
    const TScheduleItem& item = context_.Schedule.Items[size_t(qBound(1, row, kMaxScheduleItems) - 1)];
    return std::make_pair(cells, QByteArray(reinterpret_cast<const char*>(&item), sizeof(TScheduleItem)));
  };
  const auto before = state();
  edit();
  if (state() != before) ListSaved = false;
}

// A picked effect also resets the direction beside it to the effect's own, found by its name.
void TFormEffect::ApplyEffectChoice(int column) {
  if (!CellCombo->ChosenIsEntry()) return;
  const QString caption = CellCombo->ChosenCaption();
  const int group = FindNameIndex(caption, context_.Names.EffectNames, kEffectGroupCount);
  bool written = false;
  const QString direction = DefaultDirectionText(
      DefaultDirections(TDirectionRoad::EditorChoice, context_.Editor.Edit.FlagLimitHoriEffect), group, context_.Names,
      &written);
  if (written) SetCells(column + 1, Row(), direction);
  SetCells(column, Row(), TrimRight(caption));
}

// A picked kind: its files become rows, within the limits, through the grid editing's kind choice.
void TFormEffect::ApplyKindChoice() {
  if (!CellCombo->ChosenIsEntry()) return;
  const int kind = FindNameIndex(CellCombo->ChosenCaption(), context_.Names.KindNames, 100);
  context_.Schedule.MoviePageCount = 0;
  const TGridEditContext grid{context_.Services, context_.Host,  context_.Editors, context_.Editor.Edit,
                              context_.Settings, context_.Board, context_.Names};
  TFormEffectKindTarget target(*this);
  TKindChoice(grid, target, context_.Files, kAdvancedEditorKindRules).Run(kind);
  target.Flush();
}
