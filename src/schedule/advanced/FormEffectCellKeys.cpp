// The advanced editor's in-cell editor and its keys. A choice goes into the row's record as the
// value its entry carries, and the row is shown again from it.
#include "schedule/advanced/FormEffect.h"

void TFormEffect::OpenCellCombo(const TCellList& list, TKeySet keys, int width, bool firstEntryChosen) {
  FreeCellCombo();
  auto* combo = new TCellComboEditor(this);
  CellCombo = combo;
  // Notifications of an editor that has since been replaced find nothing to act on.
  connect(combo, &TCellComboEditor::EditorCommand, this, [this, combo](int code) {
    if (combo == CellCombo) OnEditorCommand(code);
  });
  combo->keyHandler = [this, keys](int key) {
    if (keys == TKeySet::Effect)
      CBEffectKeyDown(key, Qt::NoModifier);
    else
      CBDirKeyDown(key, Qt::NoModifier);
  };
  combo->SetEntries(list);
  const QRect cell = StringGrid->visualRect(StringGrid->model()->index(StringGrid->currentRow(), Col()));
  const QPoint topLeft = StringGrid->viewport()->mapTo(this, cell.topLeft());
  combo->Open(topLeft, width, RowTextsOf(Row()).value(Col()), firstEntryChosen);
}

void TFormEffect::CBEffectKeyDown(int& key, Qt::KeyboardModifiers) {
  const int col = Col(), row = Row();
  CellComboKey(key, [&] { EnterChosenEntry(col, row, TDirectionRoad::EditorEnter); });
}

void TFormEffect::CBDirKeyDown(int& key, Qt::KeyboardModifiers) {
  const int col = Col(), row = Row();
  CellComboKey(key, [&] {
    // A kind is no item: Enter on it starts its file choice, as a pick with the mouse does.
    if (col == effectcol::File) {
      CellCombo->hidePopup();
      return ApplyKindChoice();
    }
    EnterChosenEntry(col, row, std::nullopt);
  });
}

void TFormEffect::CellComboKey(int& key, const std::function<void()>& commit) {
  if (!CellCombo) return;
  const bool close = RunEditorKey(key, *CellCombo, *StringGrid, [&] {
    // A choice by keys is an edit as a pick with the mouse is: the list is no longer saved.
    if (CellCombo->ChosenIsEntry()) EditRow(commit);
  });
  key = 0;  // the combo itself acts on no key
  if (!close || !CellCombo) return;
  CellCombo->hidePopup();
  FreeCellCombo();
  StringGrid->setFocus();
}
