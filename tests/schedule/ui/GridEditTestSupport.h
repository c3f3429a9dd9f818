#pragma once
// The main grid's editing on a window of its own: the schedule test's workspace and fakes, the
// grid inside a window that parents the in-cell editor, the grid's events wired as the main
// window wires them, and keys and clicks sent as an operator sends them.
#include <QStringList>
#include <memory>

#include "../GridEditValues.h"
#include "../ScheduleTestSupport.h"
#include "lang/UiTextTable.h"
#include "schedule/ui/GridEvents.h"
#include "schedule/ui/MainGridEditing.h"

// Test services whose texts come from a loaded text table (Korean or English).
class TTableServices : public TTestServices {
 public:
  QString UiText(const QString& key) const override {
    return texts.contains(key) ? texts.value(key) : table.Contains(key) ? table.Text(key) : key;
  }
  lang::TUiTextTable table;
};

class TGridEditTest : public TScheduleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Texts and names of a language ("english", "korea").
  void UseLanguage(const QString& language);
  // A new workspace, an empty list of the settings' layout, and its editing.
  void Fresh();
  TMainGridEditing& Editing() { return *editing; }
  TGridEditContext& Context() { return *context; }

  // A list of n rows with the given content cells (records of kind 3 unless a kind is named).
  void ListOf(const QStringList& contents);
  void SelectCell(int row, int column);
  void PressOnGrid(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void PressOnEditor(int key);
  TCellComboEditor* Editor() { return editing ? editing->CellComboEditor() : nullptr; }
  QStringList EditorEntries();
  // Clicks entry position of the editor's open list.
  void PickWithMouse(int position);
  // The editor's open list as a picture over the window's.
  QImage WindowWithList();
  QStringList RowCells(int row) const;
  // The open dialog answers with these files (relative to the program folder), once.
  void ChooseFiles(const QStringList& relative);
  void ChooseNothing();
  QString BoxText(size_t index) const;  // a message box's text without its line breaks

  TTableServices tableServices;
  TGridEditValues edit;                                  // what the editing's settings refer to
  const TGridEditSettings editSettings = edit.Settings();
  std::unique_ptr<TGridEditContext> context;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<TMainGridEditing> editing;
  TGridEvents* events = nullptr;
  std::vector<TGridCommand> commandsRun;
  bool previewDown = false;
};
