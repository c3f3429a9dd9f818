// The advanced editor's cell editing: the grid's keys, the editor of each column that Enter opens,
// and the notifications of the in-cell editor that apply a pick. The kind choice, the lists, the
// default directions and the picture check are the grid editing's; this file gives them the
// editor's columns and its rules.
#include <QFileInfo>
#include <map>
#include <set>

#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"
#include "schedule/advanced/FormEffect.h"
#include "schedule/ui/DefaultDirections.h"
#include "schedule/ui/FormScheduleTime.h"
#include "schedule/ui/ItemPictureCheck.h"
#include "schedule/ui/KindChoice.h"

// ---------------------------------------------------------------------------------------------
// The editor's records as a kind choice fills them: every column, its own rows and page counts.
// Each value the choice gives a row goes into the row's record at once, as an in-cell choice
// does; the rows changed are shown again from their records when the choice asks the grid
// anything or ends. One choice counts the list once: each file's row is tested as one more row
// of the count so far, as a file's row is written once its test passed and the choice ends at a
// refusal. Rows added at the end of the list are held here and put into the grid at once (a
// hundred single insertions, each moving the current row, cost more than the files they show);
// the records behind them are in the list at once.

class TFormEffectKindTarget : public TKindChoiceTarget {
 public:
  explicit TFormEffectKindTarget(TFormEffect& form) : f_(form) {
    // A new list's first row shows a new item while its record is zero: the choice starts from
    // the zero record, and the values it leaves as they were are those the row showed.
    if (!f_.FirstRowUnfilled()) return;
    firstRowShown_ = f_.RowRecord(1);
    numbers_[0] = f_.RowRecord(1).Number;
  }
  ~TFormEffectKindTarget() override { Flush(); }

  int CurrentRow() const override { return held_ == 0 ? f_.Row() - 1 : GridRows() + held_ - 1; }
  TScheduleItem& Item(int row) override {
    return f_.context_.Schedule.Items[size_t(qBound(0, row, kMaxScheduleItems - 1))];
  }
  QString FileCell(int row) const override { return f_.ItemText(row + 1); }
  void SetFileCell(int row, const QString& text) override {
    TScheduleItem& record = Item(row);
    if (row == 0 && firstRowShown_) firstRowFields_.emplace();
    // A row inserted for a further file keeps the number it was given, whatever record it gets.
    if (auto number = numbers_.find(row); number != numbers_.end()) {
      record.Number = number->second;
      numbers_.erase(number);
    }
    // The content text names the item (a spare kind's name in front tells the kind).
    f_.TextIntoRecord(effectcol::File, text, record);
    Changed(row);
  }
  bool HasField(TCellField field) const override { return ColumnOf(field) < f_.StringGrid->columnCount(); }
  void SetCell(int row, TCellField field, qint32 value) override {
    if (!HasField(field)) return;
    SetCellField(Item(row), field, value);
    if (row == 0 && firstRowFields_) firstRowFields_->insert(field);
    Changed(row);
  }
  bool InsertRow() override {
    TItemFileCache::TBatch batch(f_.context_.Files);
    const int rows = GridRows() + held_;
    if (CurrentRow() != rows - 1) {  // inside the list: the rows below move at once
      Flush();
      if (!f_.InsertCountedRow(placed_, false)) return false;  // the chosen file's row gets every value
      numbers_[f_.Row() - 1] = f_.RowRecord(f_.Row()).Number;
      return true;
    }
    if (!f_.MayInsertRow(placed_, rows)) return false;
    TScheduleItem& record = f_.context_.Schedule.Items[size_t(rows)];
    record = FreshScheduleItem();  // a new row stands for a new item
    record.Number = rows + 1;
    numbers_[rows] = record.Number;
    ++held_;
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
  // The rows changed shown again, the held rows into the grid.
  void Flush() {
    KeepFirstRowValues();
    for (int row : changed_) f_.ShowRow(row + 1);
    changed_.clear();
    const int held = held_;
    held_ = 0;
    f_.AppendShownRows(held);
  }

 private:
  int GridRows() const { return f_.StringGrid->rowCount(); }
  // A row of the grid is shown again when the choice next asks.
  void Changed(int row) {
    if (row < GridRows()) changed_.insert(row);
  }
  // The first row's fields the choice gave no value keep the values the row showed.
  void KeepFirstRowValues() {
    if (!firstRowFields_ || !firstRowShown_) return;
    TScheduleItem& record = Item(0);
    for (int f = 0; f < kCellFieldCount; ++f) {
      const TCellField field = TCellField(f);
      if (!HasField(field) || firstRowFields_->count(field)) continue;
      if (field == TCellField::ShowPeriod) record.Period = firstRowShown_->Period;
      else SetCellField(record, field, CellFieldValue(*firstRowShown_, field));
    }
    firstRowFields_.reset();
    firstRowShown_.reset();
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
  int held_ = 0;                     // rows after the grid's last, their records behind it, not yet in it
  std::set<int> changed_;            // grid rows whose records changed since they were shown
  std::map<int, qint32> numbers_;    // the numbers of the rows inserted, until their file's text comes
  std::optional<TScheduleItem> firstRowShown_;  // what a new list's first row showed, while it may still take it
  std::optional<std::set<TCellField>> firstRowFields_;  // its fields the choice wrote, once it wrote its file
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

// The layout record of the row's text item, read from the .dat of its name.
QByteArray TFormEffect::ItemLayout() {
  return ContentLayoutRecord(ItemText(Row()), context_.Names.KindNames, context_.Settings.ImageFolder, true);
}

// What a value column of the current row shows, from its record.
QString TFormEffect::RowValueText(int column) const { return ValueCellText(column, RowRecord(Row())); }

// The picture check of a picture item before its exit is edited; true when it refused.
bool TFormEffect::PictureRefused() {
  const QString item = ItemText(Row());
  if (!IsPictureFileName(item)) return false;
  const QString path = context_.Settings.ImageFolder + "/" + item;
  return !CheckItemPicture(path, ExtensionOf(item), context_.Board.ProgramType, context_.Services, context_.Editors)
              .passed;
}

bool TFormEffect::OpenKindEditor() {
  const TCellList list = KindList(context_.Editor.Edit, context_.Names.KindNames);
  if (list.IsEmpty()) return false;  // nothing the settings allow: no editor
  OpenCellCombo(list, TKeySet::Plain, StringGrid->columnWidth(effectcol::File),
                IsBlankCell(ItemText(Row())));
  return true;
}

bool TFormEffect::OpenEffectEditor(int column) {
  const QString item = ItemText(Row());
  const TScheduleNames& names = context_.Names;
  if (IsBlankCell(item) || IsMovieFileName(item) || IsGeneralMessageContent(item, names.KindNames)) return false;
  if (column == effectcol::MainExitEffect) {
    if (RowValueText(effectcol::MainEntryEffect) == TScheduleNames::At(names.EffectNames, eff3D)) return false;
  } else if (RowValueText(column) == names.NoEffect) {
    return false;
  }
  const bool split = column == effectcol::SplitEntryEffect || column == effectcol::SplitExitEffect;
  if (split) FreeCellCombo();
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(
      column == effectcol::SplitEntryEffect ? QByteArray(kLayoutRecordSize, '\0') : ItemLayout());
  const quint8 form = layout.FormKind, wide = layout.WidthMultiple, high = layout.HeightMultiple;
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
  const QString item = ItemText(Row());
  const TScheduleNames& names = context_.Names;
  const bool split = column == effectcol::SplitEntryDirection || column == effectcol::SplitExitDirection;
  if (split && IsBlankCell(item)) return false;
  if (IsMovieFileName(item) || RowValueText(column) == names.NoEffect || IsGeneralMessageContent(item, names.KindNames))
    return false;
  if (column == effectcol::MainExitDirection &&
      RowValueText(effectcol::MainEntryEffect) == TScheduleNames::At(names.EffectNames, eff3D))
    return false;
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(
      column == effectcol::SplitEntryDirection ? QByteArray(kLayoutRecordSize, '\0') : ItemLayout());
  const quint8 form = layout.FormKind, wide = layout.WidthMultiple, high = layout.HeightMultiple;
  if (column == effectcol::MainExitDirection && form == 0 && wide >= 2) return false;
  if (column == effectcol::SplitExitDirection && wide >= 2) return false;
  if (column == effectcol::MainExitDirection && PictureRefused()) return true;
  TDirectionListRules rules;
  rules.leftToAdd = column == effectcol::MainEntryDirection && (form == 0 || PrefixedKind(item, names.KindNames) >= 0);
  rules.noBlue = context_.Board.ProgramType == 2;
  const TCellList list =
      DirectionList(RowValueText(EffectColumnOf(column)), names, EditorDirectionRows(column, high >= 2), rules);
  if (list.IsEmpty()) return false;  // an effect without directions: no editor
  OpenCellCombo(list, TKeySet::Plain, StringGrid->columnWidth(column));
  return true;
}

bool TFormEffect::OpenSpeedEditor() {
  const QString item = ItemText(Row());
  if (IsBlankCell(item)) return false;
  OpenCellCombo(SpeedList(context_.Names, IsMovieFileName(item)), TKeySet::Plain,
                StringGrid->columnWidth(effectcol::Speed));
  return true;
}

bool TFormEffect::OpenHoldEditor() {
  const QString item = ItemText(Row());
  if (IsBlankCell(item) || IsMovieFileName(item) || RowValueText(effectcol::Hold) == context_.Names.NoEffect)
    return false;
  OpenCellCombo(HoldList(context_.Names), TKeySet::Plain, StringGrid->columnWidth(effectcol::Hold));
  return true;
}

// Only boards up to 32 modules wide have backgrounds; the list is read afresh every time.
bool TFormEffect::OpenBackgroundEditor() {
  const QString listPath = context_.Settings.BackgroundListPath;
  if (IsBlankCell(ItemText(Row())) || context_.Board.ModuleWidth > 32 || listPath.isEmpty() ||
      !platform::ExistsNoCase(listPath))
    return false;
  FreeCellCombo();
  const TCellList list = BackgroundList(context_.Names, listPath);
  OpenCellCombo(list, TKeySet::Plain, qMax(StringGrid->columnWidth(effectcol::Background), 8 * LongestEntry(list)));
  return true;
}

// The show period of the row's item through the dialog, which starts from the period as the row
// shows it; the item changes on OK alone, from values the dialog has checked, and the row is
// shown again from it.
bool TFormEffect::EditShowPeriod() {
  if (!context_.Editor.FlagViewSchTime || StringGrid->columnCount() <= effectcol::ShowPeriod) return true;
  const QString shown = RowValueText(effectcol::ShowPeriod);
  TShowPeriod period{};
  if (!ParseShowPeriodCell(shown, &period)) period = TShowPeriod{};
  if (!ShowPeriodInRange(period)) {
    const QString text = context_.Services.UiText(QStringLiteral("Message109"));
    context_.Services.WriteLog(QString(), shown + " " + text, clRed);
    ShowNotice(context_.Services, text);
    period = TShowPeriod{};
  }
  TFormScheduleTime dialog(context_.Services, this);
  ShowPeriodDialog = &dialog;
  dialog.SetShowPeriod(period);
  const int result = runShowPeriodDialog ? runShowPeriodDialog(dialog) : dialog.exec();
  if (result == TFormScheduleTime::ResultApply) {
    EditedRecord(Row()).Period = dialog.ShowPeriod();
    ShowRow(Row());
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
      EnterCellText(column, Row(), TrimRight(CellCombo->ChosenCaption()));
    }
  });
  StringGrid->setFocus();
}

void TFormEffect::EditRow(const std::function<void()>& edit) {
  // What an edit can change of the current row: its record, which the row shows.
  const int row = Row();
  auto state = [this, row] {
    const TScheduleItem& item = RowRecord(row);
    return QByteArray(reinterpret_cast<const char*>(&item), sizeof(TScheduleItem));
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
  if (written) EnterCellText(column + 1, Row(), direction);
  EnterCellText(column, Row(), TrimRight(caption));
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
