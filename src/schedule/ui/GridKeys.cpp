/*
 * Translates key codes by looking them up in two constant tables, one for the open in-cell editor
 * and one for the grid's Ctrl shortcuts. Nothing is run here: the plan lists the commands for the
 * caller to carry out.
 */
#include "schedule/ui/GridKeys.h"

namespace {

struct TEditorKeyRow {
  int key;
  TEditorKey action;
};
constexpr TEditorKeyRow kEditorKeys[] = {
    {Qt::Key_Return, TEditorKey::Commit}, {Qt::Key_Enter, TEditorKey::Commit}, {Qt::Key_Escape, TEditorKey::Cancel},
    {Qt::Key_Left, TEditorKey::Left},     {Qt::Key_Right, TEditorKey::Right},  {Qt::Key_Up, TEditorKey::Up},
    {Qt::Key_Down, TEditorKey::Down},
};

// Shortcuts by the modifiers held: Ctrl and Shift, or Ctrl alone. repeat -1: once per item row.
struct TShortcutRow {
  bool shift;
  int key;
  TGridCommand command;
  int repeat;
};
constexpr TShortcutRow kShortcuts[] = {
    {true, Qt::Key_Up, TGridCommand::Up, 5},          {true, Qt::Key_Down, TGridCommand::Down, 5},
    {false, Qt::Key_PageUp, TGridCommand::Up, -1},    {false, Qt::Key_PageDown, TGridCommand::Down, -1},
    {false, Qt::Key_Up, TGridCommand::Up, 1},         {false, Qt::Key_Down, TGridCommand::Down, 1},
    {false, Qt::Key_A, TGridCommand::SaveAs, 1},      {false, Qt::Key_C, TGridCommand::Close, 1},
    {false, Qt::Key_N, TGridCommand::New, 1},         {false, Qt::Key_O, TGridCommand::Open, 1},
    {false, Qt::Key_S, TGridCommand::Save, 1},
};

}  // namespace

TEditorKey EditorKeyOf(int key) {
  for (const TEditorKeyRow& row : kEditorKeys)
    if (row.key == key) return row.action;
  return TEditorKey::Swallow;
}

TGridKeyPlan GridKeyPlan(int key, Qt::KeyboardModifiers modifiers, int itemRows) {
  TGridKeyPlan plan;
  // These keys count with any modifiers and have no row in the shortcut table, so the Ctrl lookup
  // below can't add their command twice.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) plan.openEditor = true;
  else if (key == Qt::Key_Insert) plan.commands.push_back(TGridCommand::Add);
  else if (key == Qt::Key_Delete) plan.commands.push_back(TGridCommand::Delete);
  if (!(modifiers & Qt::ControlModifier)) return plan;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  for (const TShortcutRow& row : kShortcuts) {
    // Shift must match exactly: Ctrl+Shift+S finds no row. Alt and other modifiers are not looked
    // at.
    if (row.shift != shift || row.key != key) continue;
    // Ctrl+PageUp with 12 item rows gives 12 Up commands, with none an empty list; movedRow is set
    // in both cases, as it follows the command and not the count.
    const int times = row.repeat < 0 ? itemRows : row.repeat;
    for (int i = 0; i < times; ++i) plan.commands.push_back(row.command);
    plan.movedRow = row.command == TGridCommand::Up || row.command == TGridCommand::Down;
    break;
  }
  return plan;
}
