#pragma once
// Everything of the schedule that the main window owns, in one object: the item table, the
// schedule-side state, the settings and name tables it fills, and the commands working on its
// grid. TFormMain creates one with itself as host and its StringGrid, fills Settings and Names
// from its settings and text table, and forwards its buttons' clicks to the commands.
#include <QTableWidget>

#include "schedule/MessageConversion.h"
#include "schedule/ScheduleFileCommands.h"
#include "schedule/ScheduleGrid.h"
#include "schedule/ScheduleModify.h"
#include "schedule/ScheduleWriter.h"

class TScheduleWorkspace {
 public:
  TScheduleWorkspace(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors,
                     TMessageConsoleState& console, QTableWidget& grid)
      : Grid(services, host, Schedule, State, Settings, Names, grid, Files),
        Writer(services, Grid, Schedule, State, Settings, Names, Files, console, RichText),
        FileCommands(host, editors, Grid, Writer, State, Settings),
        Modify(services, editors, Grid, Schedule, State, Settings, Names, Files) {}

  TSchedule Schedule;
  TScheduleState State;
  TScheduleSettings Settings;
  TScheduleNames Names;
  TItemFileCache Files;
  TRichTextBlocks RichText;

  TScheduleGrid Grid;                  // row commands, open, append, counts
  TScheduleWriter Writer;              // SaveScheduleFile
  TScheduleFileCommands FileCommands;  // BOpenClick, BSaveClick, BSaveAsClick
  TScheduleModify Modify;              // BModifyClick
};
