#pragma once
// The in-place editing of the main window's schedule grid: the grid's keys and mouse, the in-cell
// editor they open over a cell, its keys and its notifications. The main window forwards its
// grid's events and the editor's notifications here; the row and file commands the keys run go
// back to it through runCommand, so a key runs the same command as its button.
#include <QObject>
#include <QPointer>
#include <functional>

#include "schedule/ui/CellComboEditor.h"
#include "schedule/ui/GridKeys.h"
#include "schedule/ui/KindChoice.h"
#include "schedule/ui/MainGridChoices.h"
#include "schedule/ui/ScheduleWorkspace.h"

// The main window's grid as a kind choice fills it: its columns by the layout, its rows and
// records, its page counts, its memory panel and its board image.
class TMainGridKindTarget : public TKindChoiceTarget {
 public:
  TMainGridKindTarget(TScheduleWorkspace& workspace, TScheduleHost& host);

  int CurrentRow() const override;
  TScheduleItem& Item(int row) override;
  QString FileCell(int row) const override;
  void SetFileCell(int row, const QString& text) override;
  bool HasField(TCellField field) const override { return ColumnOf(field) >= 0; }
  void SetCell(int row, TCellField field, qint32 value) override;
  void BeginRow(int row) override;
  void EndRow(int row) override;
  bool InsertRow() override;
  TCountResult CountWith(int row, const TScheduleItem& record, const QString& fileCell) override;
  TCountResult CountList() override;
  int CountGeneralMessages() override;
  void ShowListPages(const TCountResult& count) override;
  void FocusGrid() override;

  // The grid column of a field in this layout, -1 when the layout has none.
  int ColumnOf(TCellField field) const;

 private:
  TScheduleWorkspace& w_;
  TScheduleHost& host_;
  // The row being written (from BeginRow to EndRow): the record it held, its file cell's text and
  // the fields the choice gave; a field the grid shows that the choice gave none keeps what the
  // row showed before.
  int writtenRow_ = -1;
  TScheduleItem before_{};
  QString fileCell_;
  std::array<bool, kCellFieldCount> given_{};
};

class TMainGridEditing : public QObject {
  Q_OBJECT
 public:
  // window owns and parents the in-cell editor.
  TMainGridEditing(QWidget& window, TScheduleWorkspace& workspace, const TGridEditContext& context);
  ~TMainGridEditing() override;

  // The grid's handlers. key may be set to 0 (the grid's own handling then skips it); false when
  // the grid must not handle the key itself.
  bool StringGridKeyDown(int& key, Qt::KeyboardModifiers shift);
  void StringGridSelectCell(int column, int itemRow);
  void StringGridDblClick(const QPoint& viewportPos);
  void StringGridMouseUp();

  // The in-cell editor's notification code (4 focus lost, 8 list closed, 9 entry picked, 10 closed
  // without a pick), from sender (notifications of an editor that is no longer the current one
  // are ignored).
  void OnEditorCommand(int code, QObject* sender);

  // Frees the editor (closing the list does it).
  void FreeCellEditors();
  TCellComboEditor* CellComboEditor() const { return editor_; }
  bool CellEditorByDblClick() const { return byDoubleClick_; }

  // Runs a row or file command as its button does.
  std::function<void(TGridCommand)> runCommand;
  // True while the preview runs: selecting a cell then changes nothing.
  std::function<bool()> previewRunning;

 private:
  void OpenEditor(int column, int row, const TEditorOpening& opening);
  void EditorKey(int key, TKeySet keys);
  void CloseEditor();
  void ApplyChoice();
  void RunKindChoice(const TEditorChoice& choice);
  void RedrawBackground(int column, int row);
  // Runs an edit of the row; the list counts as changed only when the row's record did
  // (a list opened and closed again, or a file choice cancelled, changes nothing).
  void EditRow(int row, const std::function<void()>& edit);
  void WatchCurrentRow();
  void RedrawCurrentRow();
  TEditorChoice Choice() const;
  TMainGridTarget Target();

  QWidget& window_;
  TScheduleWorkspace& w_;
  const TGridEditContext& c_;
  TMainGridKindTarget kindTarget_;
  QPointer<TCellComboEditor> editor_;
  bool byDoubleClick_ = false;
  bool redrawPending_ = false;  // a redraw of the current row waits for the event loop
};
