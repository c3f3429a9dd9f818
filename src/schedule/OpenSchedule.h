#pragma once
// The open schedule list as the areas above the schedule see it, without its grid: the data they
// read (the schedule's and the board's sections, the item table, the schedule-side state, the name
// tables, the item files and the rich-text reader) and the few operations they run on the list.
// The schedule workspace (schedule/ui) is the one that has a grid and implements them.
#include <QString>

#include "schedule/ItemFiles.h"
#include "schedule/MessageConversion.h"
#include "schedule/ScheduleModel.h"

class TOpenSchedule {
 public:
  TOpenSchedule(TScheduleSettings& settings, TBoardGeometry& board) : Settings(settings), Board(board) {}
  virtual ~TOpenSchedule() = default;
  TOpenSchedule(const TOpenSchedule&) = delete;
  TOpenSchedule& operator=(const TOpenSchedule&) = delete;

  // The save button: the list under its own name (a new one asks for a name), and its board file
  // set built in the form the caller's run wants.
  virtual TSaveOutcome SaveList(const TFileSetForm& form) = 0;
  // The list written to path; false when it could not be (reported).
  virtual bool SaveListFile(const QString& path) = 0;
  // The new button: an empty list.
  virtual void NewList() = 0;
  // The list file at path into the list, which takes its path; false when it could not be read or
  // an item file is missing.
  virtual bool OpenListFile(const QString& path) = 0;

  TScheduleSettings& Settings;
  TBoardGeometry& Board;
  TSchedule Schedule;
  TScheduleState State;
  TScheduleNames Names;
  TItemFileCache Files;
  TRichTextBlocks RichText;
};
