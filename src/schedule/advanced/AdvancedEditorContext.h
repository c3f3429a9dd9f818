#pragma once
// What the advanced schedule editor works on, all owned by the main window and held here by
// reference: it has no schedule of its own, so grid row r of the editor is record r - 1 of the
// main window's item table, and its opens and saves change the main window's list paths.
#include "appcore/AppServices.h"
#include "schedule/ui/GridEditSettings.h"
#include "schedule/ui/ScheduleWorkspace.h"

// Settings the editor reads besides the schedule's own: references into the settings, read when
// the editor uses them, so that a change made while it is open is what its next edit sees.
struct TAdvancedEditorSettings {
  const bool& FlagViewSchTime;   // the show-period column (13) is there
  const quint8& DivisionEffect;  // byte 18 of the menu set-up block: nonzero, the split area's exit columns show
  TGridEditSettings Edit;        // the kinds offered, the effect limits, the message modes
};

struct TAdvancedEditorContext {
  TAppServices& Services;
  TScheduleHost& Host;                // the file dialogs and the main window's memory panel
  TScheduleEditors& Editors;          // the picture loader and fit of the picture check
  TSchedule& Schedule;                // the item table and its page counts, edited in place
  TScheduleState& State;              // OpenListPath
  TScheduleSettings& Settings;        // folders, limits, default texts; ScheduleFilePath, BackgroundListPath
  const TBoardGeometry& Board;        // the board's modules and colour depth
  const TScheduleNames& Names;
  TItemFileCache& Files;
  TScheduleGrid& MainGrid;            // the cell texts of record values and the main window's file reader
  const TAdvancedEditorSettings& Editor;

  static TAdvancedEditorContext Of(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors,
                                   TScheduleWorkspace& workspace, const TAdvancedEditorSettings& editor) {
    return {services,           host,           editors,         workspace.Schedule, workspace.State,
            workspace.Settings, workspace.Board, workspace.Names, workspace.Files,    workspace.Grid,
            editor};
  }
};
