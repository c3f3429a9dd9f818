#pragma once
// Everything of the schedule the main program works on, in one object: the item table, the
// schedule-side state, the name tables (its TOpenSchedule, what the areas above read), and the
// commands working on its grid. It works on the schedule's section of the settings and the board
// section it is given by reference (the workbench's, so that a timer path and a window path see
// the same values), or on sections of its own (tests, tools).
#include <QTableWidget>
#include <memory>

#include "schedule/MessageConversion.h"
#include "schedule/OpenSchedule.h"
#include "schedule/ui/ScheduleFileCommands.h"
#include "schedule/ui/ScheduleGrid.h"
#include "schedule/ui/ScheduleModify.h"
#include "schedule/ui/ScheduleWriter.h"

class TScheduleWorkspace : public TOpenSchedule {
 public:
  TScheduleWorkspace(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors,
                     TMessageConsoleState& console, QTableWidget& grid, TScheduleSettings& settings,
                     TBoardGeometry& board)
      : TOpenSchedule(settings, board),
        Grid(services, host, Schedule, State, Settings, Board, Names, grid, Files),
        Writer(services, Grid, Schedule, State, Settings, Board, Names, Files, console, RichText, editors),
        FileCommands(services, host, editors, Grid, Writer, Schedule, State, Settings, Board),
        Modify(services, editors, Grid, Schedule, State, Settings, Board, Names, Files) {}
  TScheduleWorkspace(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors,
                     TMessageConsoleState& console, QTableWidget& grid)
      : TScheduleWorkspace(services, host, editors, console, grid, std::make_unique<TOwnSections>()) {}

 private:
  struct TOwnSections {
    TScheduleSettings settings;
    TBoardGeometry board;
  };
  TScheduleWorkspace(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors,
                     TMessageConsoleState& console, QTableWidget& grid, std::unique_ptr<TOwnSections> own)
      : TScheduleWorkspace(services, host, editors, console, grid, own->settings, own->board) {
    own_ = std::move(own);
  }
  std::unique_ptr<TOwnSections> own_;

 public:
  // TOpenSchedule
  TSaveOutcome SaveList(const TFileSetForm& form) override { return FileCommands.BSaveClick(form); }
  bool SaveListFile(const QString& path) override { return Writer.SaveScheduleFile(path); }
  void NewList() override { Grid.BNewClick(); }
  bool OpenListFile(const QString& path) override {
    State.OpenListPath = path;
    return Grid.OpenScheduleFile(path);
  }

  TScheduleGrid Grid;                  // row commands, open, append, counts
  TScheduleWriter Writer;              // SaveScheduleFile
  TScheduleFileCommands FileCommands;  // BOpenClick, BSaveClick, BSaveAsClick
  TScheduleModify Modify;              // BModifyClick
};
