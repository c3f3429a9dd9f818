#pragma once
// The advanced schedule editor over a schedule workspace of its own (the main window's grid, item
// table, paths and settings), in a program folder of its own; message boxes and file dialogs are
// answered by the fakes of the workspace test.
#include <QTest>
#include <memory>

#include "../GridEditValues.h"
#include "../ScheduleTestSupport.h"
#include "lang/UiTextTable.h"
#include "schedule/advanced/FormEffect.h"

// The texts of a language file loaded into a table (the key itself where the table has none).
class TTableServices : public TTestServices {
 public:
  QString UiText(const QString& key) const override {
    QString text = table.Text(key);
    return text.isEmpty() ? key : text;
  }
  lang::TUiTextTable table;
};

class TFormEffectTest : public TScheduleTest {
 protected:
  void TearDown() override;

  // The editor, made (and so created on the state the test set) on first use.
  TFormEffect& Editor();
  // The editor shown as a window, so that clicks reach its controls.
  TFormEffect& ShownEditor();
  TScheduleState& State() { return Workspace().State; }
  TSchedule& Schedule() { return Workspace().Schedule; }
  QString EditorCell(int col, int row) { return Editor().Cells(col, row); }
  QStringList RowTexts(int row);
  // Puts the item called name into the record of editor row row, as a kind choice leaves it: the
  // kind its name tells (a text page for a name no kind or extension tells), its name, and a file
  // of that name in its folder where the kind shows one; the row is shown again.
  void PutEditorItem(int row, const QString& name);
  void PutEditorItem(int row, qint8 kind, const QString& name);
  static qint8 KindOfItemName(const QString& name, const QStringList& kindNames);
  // Every row shown again from its record, once a test has written records.
  void ShowRecords();
  // A text typed for cell (col, row) into the row's record.
  bool EnterText(int col, int row, const QString& text) { return Editor().EnterCellText(col, row, text); }
  // The main window's named list at path: the editor opens it when it is made.
  void NameMainList(const QString& path);
  // Writes the records as a schedule file in the playlist folder and names it the main list.
  void WriteMainList(const QString& name, const std::vector<TScheduleItem>& records);
  // A press and release of the left button in the middle of the cell (col, row); row 1 is the
  // first item row.
  QPoint CellPoint(int col, int row);
  void ClickCell(int col, int row);
  // A double click as it reaches the window (a list it opens takes the release that ends it).
  void DoubleClickCell(int col, int row);
  // A click on the cell (col, row), Enter, then a click on the entry of the list that opened, as
  // the operator chooses a cell's value; false when no list opened or it has no such entry.
  bool PickInCell(int col, int row, const QString& entry);
  // The same with the entry at position, where captions may be shared.
  bool PickInCell(int col, int row, int position);
  // A click on the entry at position of the list open over the grid; false when none is open or
  // it has no such entry.
  bool ClickListEntry(int position);

  // The texts and names of the language file (the one written by default when missing), for an
  // editor made on them with LanguageEditor; the editor and the workspace start anew.
  TTableServices& LoadLanguage(const char* language);
  TFormEffect& LanguageEditor();

  TAdvancedEditorValues editorSettings;  // what the editor's settings refer to
  const TAdvancedEditorSettings editorView = editorSettings.Settings();
  std::unique_ptr<TFormEffect> editor;
  std::unique_ptr<TTableServices> languageTexts;
};
