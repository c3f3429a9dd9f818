#pragma once
// The main window's command that opens the advanced schedule editor (row sbQSchdule): the save
// question while the list is unsaved, the editor modal over the main window, then a new, empty
// main list, reopened from ScheduleFilePath when the editor asks for it.
#include <QDialog>
#include <functional>

#include "schedule/advanced/AdvancedEditorContext.h"

class TCommandTable;
class TFormEffect;

struct TAdvancedEditorCommandContext {
  TAppServices& services;
  TScheduleHost& host;
  TScheduleEditors& editors;                         // the picture loader of the picture check
  TScheduleWorkspace& workspace;                     // the main window's schedule, its state and section
  QWidget* owner;                                    // the editor's owner
  const TAdvancedEditorSettings& editor;            // the editor's settings, read while it is open
  std::function<int(QDialog&)> runDialog;            // runs the editor modally (tests answer at once)
  TFormEffect*& openEditor;                          // the main window's field while the editor is open
};

// Installs sbQSchdule. The save and the new list go through the table's sbSave and sbNew rows, as
// their buttons would.
void InstallAdvancedEditorCommands(TCommandTable& table, const TAdvancedEditorCommandContext& context);
