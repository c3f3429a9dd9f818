#pragma once
// The keys of a schedule grid and of its in-cell editor, as tables: what a key does is data here,
// the grid and the editor only carry it out.
#include <Qt>
#include <vector>

// The key sets of the in-cell editor: the effect keys write an effect's direction beside it on
// Enter (the main grid's entry-effect column, the advanced editor's effect columns); the plain
// keys write the entry alone.
enum class TKeySet { Effect, Plain };

// What a key does in the open in-cell editor.
enum class TEditorKey {
  Commit,   // Enter: the chosen entry into the cell, then close
  Cancel,   // Escape: close, nothing written
  Left,     // close and move the grid one column left (not left of column 1)
  Right,    // close and move one column right (not past the last)
  Up,       // choose the entry above; stays open
  Down,     // choose the entry below; stays open
  Swallow,  // any other key: nothing
};
TEditorKey EditorKeyOf(int key);

// The row and file commands the grid's keys run (their buttons' commands, run whether or not the
// button is enabled: the command's own checks decide).
enum class TGridCommand { Add, Delete, Up, Down, New, Open, Save, SaveAs, Close };

struct TGridKeyPlan {
  bool openEditor = false;             // Enter: the current column's editor opens
  std::vector<TGridCommand> commands;  // run in this order
  // The commands moved the current row: the grid's own navigation must not move it again.
  bool movedRow = false;
};

// itemRows: the rows that hold items (the header row not counted). Ctrl+Insert adds one row: the
// Insert key adds it whatever the modifiers.
TGridKeyPlan GridKeyPlan(int key, Qt::KeyboardModifiers modifiers, int itemRows);
