#pragma once
// Saving the open list as a schedule file. The records are the master: every row's item becomes
// one record, with its pages and place in the board memory worked out from the layout record
// inside the item's own file; fields the grid's layout does not show are written as that layout
// writes them, and general messages are handed to the text message console.
#include <QString>

#include "appcore/AppServices.h"
#include "schedule/CellValues.h"
#include "schedule/MessageConversion.h"
#include "schedule/ui/ScheduleGrid.h"

// The running places of one save in the board memory: the main and the split page sequences, the
// middle texts and the movies.
struct TMemoryPlaces {
  int page = 0, splitPage = 0, middleText = 0, movie = 0;
};

class TScheduleWriter {
 public:
  TScheduleWriter(TAppServices& services, TScheduleGrid& grid, TSchedule& schedule, TScheduleState& state,
                  const TScheduleSettings& settings, const TBoardGeometry& board, const TScheduleNames& names,
                  TItemFileCache& files,
                  TMessageConsoleState& console, TRichTextBlocks& richText, TScheduleEditors& editors);

  // Writes the file at path. False when an item file that had to be read could not be, when an
  // item is larger than the board, or when the file could not be written (then reported, and the
  // old file is left as it was).
  bool SaveScheduleFile(const QString& path);

 private:
  struct TCounters : TMemoryPlaces {
    int message = 0;
  };
  TScheduleItem BuildRecord(int row, TCounters& counters, bool& result);
  QString WrittenName(const TScheduleItem& memory) const;
  void ApplyFile(TScheduleItem& record, const TScheduleItem& memory, TCounters& counters, bool& result);
  bool ReadLayout(const QString& path, bool animation, TScheduleItem& record, QByteArray* layout);
  void CheckBoardSize(const QString& path, const QByteArray& layout, bool& result);
  void ApplyPageRule(TScheduleItem& record, TCounters& counters);
  void CountMoviePages();

  TAppServices& services_;
  TScheduleGrid& grid_;
  TSchedule& schedule_;
  TScheduleState& state_;
  const TScheduleSettings& settings_;
  const TBoardGeometry& board_;
  const TScheduleNames& names_;
  TItemFileCache& files_;
  TMessageConsoleState& console_;
  TRichTextBlocks& richText_;
  TScheduleEditors& editors_;
  QStringList unreadable_;  // item files of this save that could not be read
};

// The layout record inside an item file (a text data file, or an animation when animation is set).
// A file that cannot be read gets a red line naming it and goes into unreadable.
bool ReadItemFileLayout(TAppServices& services, const QString& path, bool animation, QByteArray* layout,
                        QStringList& unreadable);
// A list written whose item files (unreadable) could not be read is not ready to send: a red box
// names them (the log has every one) and the list's line is [FAIL], never [OK].
void ReportListSaved(TAppServices& services, const QString& listPath, const QStringList& unreadable, bool ok);

// An item's place in the board memory: a vertically split text (forms 4 and 5) takes one page of
// the main sequence and its pages of the split one; any other its pages of the main sequence.
void PlaceByPageRule(TScheduleItem& record, int& page, int& splitPage);

// A schedule file that could not be written: a log line and the red box naming it (Message32).
void ReportScheduleWriteFailure(TAppServices& services, const QString& path, const QString& error);

// A record the grid does not show takes its place behind the rows as a row of its kind would,
// with the pages it holds (1 to 255).
void PlaceKeptRecord(TScheduleItem& record, TMemoryPlaces& places);

// Writes the list file at path: the rows' records, then the records of the list that the grid
// does not show (schedule.NotShown), placed in the board memory behind the rows (places: where
// the rows end), then the file's tail as it was. False, reported, when the file the tail lies in
// changed since it was read or the file could not be written; the old file is then as it was.
// Once written, NotShown names what the new file holds behind the rows, the item table holds the
// records behind the rows as far as it goes, and ScheduleCount counts the records it holds.
bool WriteListFile(TAppServices& services, const QString& path, const std::vector<TScheduleItem>& rows,
                   TSchedule& schedule, TMemoryPlaces places);
