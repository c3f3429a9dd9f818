/*
 * Binds the schedule's button and menu names to the workspace's grid, file and modify commands. A
 * constant table pairs each name with a caption key and a function, and one loop turns its rows
 * into command table entries that run on the given workspace.
 */
#include "schedule/ui/ScheduleCommands.h"

#include "appcore/CommandTable.h"
#include "schedule/ui/ScheduleWorkspace.h"

namespace {

using TScheduleCommand = void (*)(TScheduleWorkspace&);

struct TScheduleRow {
  // The key the command is installed under, so a button and its menu item need separate rows;
  // "mmCopy" pairs with "sbDupe", so the two names need not match.
  const char* name;
  const char* captionKey;
  // A plain function pointer takes only lambdas without captures, so the workspace comes in as the
  // argument. The save rows pass no form and drop the returned outcome.
  TScheduleCommand command;
};

// A button and its menu item run the same command; both are rows of their own name.
const TScheduleRow kScheduleRows[] = {
    {"sbNew", "BtnNew", [](TScheduleWorkspace& w) { w.Grid.BNewClick(); }},
    {"mmNew", "BtnNew", [](TScheduleWorkspace& w) { w.Grid.BNewClick(); }},
    {"sbOpen", "BtnOpen", [](TScheduleWorkspace& w) { w.FileCommands.BOpenClick(); }},
    {"mmOpen", "BtnOpen", [](TScheduleWorkspace& w) { w.FileCommands.BOpenClick(); }},
    {"sbSave", "BtnSave", [](TScheduleWorkspace& w) { w.FileCommands.BSaveClick(); }},
    {"mmSave", "BtnSave", [](TScheduleWorkspace& w) { w.FileCommands.BSaveClick(); }},
    {"sbSaveAs", "BtnSaveAs", [](TScheduleWorkspace& w) { w.FileCommands.BSaveAsClick(); }},
    {"mmSaveAs", "BtnSaveAs", [](TScheduleWorkspace& w) { w.FileCommands.BSaveAsClick(); }},
    {"sbAdd", "BtnAdd", [](TScheduleWorkspace& w) { w.Grid.BAddClick(); }},
    {"mmAdd", "BtnAdd", [](TScheduleWorkspace& w) { w.Grid.BAddClick(); }},
    {"sbDelete", "BtnDelete", [](TScheduleWorkspace& w) { w.Grid.BDeleteClick(); }},
    {"mmDelete", "BtnDelete", [](TScheduleWorkspace& w) { w.Grid.BDeleteClick(); }},
    {"sbUp", "BtnUp", [](TScheduleWorkspace& w) { w.Grid.BUpClick(); }},
    {"mmUp", "BtnUp", [](TScheduleWorkspace& w) { w.Grid.BUpClick(); }},
    {"sbDown", "BtnDown", [](TScheduleWorkspace& w) { w.Grid.BDownClick(); }},
    {"mmDown", "BtnDown", [](TScheduleWorkspace& w) { w.Grid.BDownClick(); }},
    {"sbDupe", "BtnDupe", [](TScheduleWorkspace& w) { w.Grid.BDupeClick(); }},
    {"mmCopy", "BtnDupe", [](TScheduleWorkspace& w) { w.Grid.BDupeClick(); }},
    {"sbModify", "BtnModify", [](TScheduleWorkspace& w) { w.Modify.BModifyClick(); }},
    {"mmModify", "BtnModify", [](TScheduleWorkspace& w) { w.Modify.BModifyClick(); }},
};

}  // namespace

// The installed commands keep a reference to the workspace, so it must outlive the last call of
// them.
void InstallScheduleCommands(TCommandTable& table, TScheduleWorkspace& workspace) {
  for (const TScheduleRow& row : kScheduleRows) {
    const TScheduleCommand command = row.command;
    // The closure holds the function pointer by value and the workspace by reference.
    table.Install({row.name, row.captionKey, [&workspace, command] { command(workspace); }, {}});
  }
}
