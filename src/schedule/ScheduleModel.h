#pragma once
// The open schedule as the main window holds it: the item table and its counts, the schedule-side
// state of the main window (the open list's path, its one home, and flags), how a save ended and
// the board file set's form a run asks of it, the settings and name tables the schedule commands
// read, and the calls the commands make into the main window and into other areas' editors (the
// board file set of the open list is compiled from the table as it is, never from its file).
#include <QByteArray>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

#include "appcore/BoardGeometry.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ScheduleItem.h"

// The item table, the one home of every value a row of the main window's grid shows: table row i
// of the grid shows Items[i] (the titles are the header). Edits and row commands change the items
// and then show the rows again; the save, the previews and the questions read the items.
struct TSchedule {
  std::array<TScheduleItem, kMaxScheduleItems> Items{};
  int ScheduleCount = 0;   // records read by the last open, or written by the last save
  int ListPageCount = 0;   // display pages of the list
  int MoviePageCount = 0;  // board pages taken by its movie files
  int CurrentIndex = 0;    // item of the grid's current row (kept in step by TScheduleGrid)
  // What the open list's file holds past the rows its grid shows (set by an open, emptied by New):
  // a save writes it back behind the rows, so a list is never cut to what a grid can show.
  TRecordsNotShown NotShown;

  void Clear() { Items.fill(ZeroScheduleItem()); }
};

// The general-message items (kinds 50 to 99) of the list's ScheduleCount items: the messages a
// board gets with the list, wherever the grid's cursor stands.
int CountListGeneralMessages(const TSchedule& schedule);

// Schedule-side state of the main window (TFormMain owns one and keeps it between commands).
struct TScheduleState {
  // The open list's path, its one home: the list the grid shows, as opened, started new (the
  // default name in the playlist folder) or last saved. The settings' last-path fields
  // (ScheduleFilePath, BackgroundListPath) take it at a save and an open.
  QString OpenListPath;
  bool SkipSaveQuestion = false;  // one-shot: New and Close do not ask to save
  bool ScheduleSaved = false;     // cleared by every edit
  bool PreviewAllowed = false;
  int PreviewStopIndex = 0;
};

// How a save ended: nothing written (refused, cancelled or failed), the list written, or the list
// written and its board file set built, which is what a command that saved first goes on with.
enum class TSaveOutcome { NotSaved, Saved, SavedAndBuilt };

// The form a run wants its board file set in, whatever the settings say: sdMemory writes the
// board schedule as a board with an SD memory reads it (the files' names in its entries), as the
// drive export's boards read their drive.
struct TFileSetForm {
  bool sdMemory = false;
};

// The schedule's section of the main settings; the board it is made for is the board section
// (TBoardGeometry), which the schedule holds by reference beside this one.
struct TScheduleSettings {
  QString ScheduleFilePath;    // last main list opened or saved (setting LastSchName)
  QString BackgroundListPath;  // last background-type list, names the backgrounds (BlockImageFileName)
  int FormWidth = 2;     // grid layout 1 to 3
  int LimitSchCnt = 255;   // most display pages of a list
  int SvrMsgMaxCnt = 10;   // most general-message items of a list
  // Not keys of the file: byte 20 of the menu set-up block (put here whenever the block is read or
  // applied), the absolute folders (set once with the program folder) and the default texts.
  bool BackgroundColumn = false;
  QString DataFolder;      // Data, where the server data text files are looked for
  QString ImageFolder;     // Data/Image, Data/Video, Data/Playlist, Sys
  QString VideoFolder;
  QString PlaylistFolder;
  QString SysFolder;
  QString DefaultScheduleName = "Default.pla";
  QString DefaultSpeedText = "30";
  QString DefaultHoldText = "2";
  int GridFontSize = 9;
  QLocale Locale;          // thousands separator of the memory panel

  // The folders under a program folder as the main window creates them.
  void SetFoldersUnder(const QString& programFolder);
};

// Name tables of the main window, looked up by position (item kind, effect group, direction...).
struct TScheduleNames {
  QStringList KindNames;       // 100
  QStringList EffectNames;     // 13
  QStringList DirectionNames;  // 34
  QStringList SpeedTexts;      // 19
  QStringList HoldTimeTexts;   // 20
  QString NoEffect;            // text of a phase, speed or hold time without a value
  QString Message76;           // "Fastest"
  QString Message77;           // "Slowest"

  // Entry i of a table, or an empty text when the table has none.
  static QString At(const QStringList& table, int index) {
    return index >= 0 && index < table.size() ? table.at(index) : QString();
  }
};

// The list commands whose enabled state the schedule commands switch.
enum class TListCommand {
  New, Open, Save, SaveAs, Add, Dupe, Modify, QSchedule, Up, Down, Delete,
  Preview, SchTransfer, FileTransfer, SignMulti,
  PopupAdd, PopupDelete, PopupUp, PopupDown, PopupSave, PopupSaveAs, PopupClose,
};

struct TOpenDialogArgs {
  QString title;
  QString filter;  // label and pattern pairs ("Playlist File (*.pla)|*.pla|...")
  QString folder;
  QString fileName;
  bool multiSelect = false;  // several files may be chosen
  int filterIndex = 1;       // 1-based; 0 keeps the one the last use of the dialog left
  QString defaultExt;        // without its dot; empty for none

  // One file, the first filter, no default extension.
  static TOpenDialogArgs One(const QString& title, const QString& filter, const QString& folder,
                             const QString& fileName) {
    TOpenDialogArgs args;
    args.title = title, args.filter = filter, args.folder = folder, args.fileName = fileName;
    return args;
  }
};
struct TSaveDialogResult {
  bool accepted = false;
  QString path;
  int filterIndex = 1;  // 1-based, as the filter lists them
};

// What the schedule commands need of the main window.
class TScheduleHost {
 public:
  virtual ~TScheduleHost() = default;
  // The save question before a list is replaced (true: go on).
  virtual bool ConfirmSaveShowList() = 0;
  virtual void SetCommandEnabled(TListCommand command, bool enabled) = 0;
  // Shows or hides the grid (a closed list also hides the kind-name panel).
  virtual void SetGridVisible(bool visible) = 0;
  virtual void SetListCaption(const QString& caption) = 0;
  virtual void SetMemoryPanelText(const QString& text) = 0;
  virtual void DrawItemOnBoardImage(int gridRow) = 0;
  virtual void FormResize() = 0;
  // Frees the grid's in-cell editors (CellEditor, CellCombo) when present.
  virtual void FreeCellEditors() = 0;
  virtual void SetMainWindowEnabled(bool enabled) = 0;
  // The open and save-as file dialogs. The open dialog gives the chosen files in the order of its
  // file list (one unless args.multiSelect), none when cancelled; the save dialog accepted false.
  virtual QStringList RunOpenDialog(const TOpenDialogArgs& args) = 0;
  virtual TSaveDialogResult RunSaveDialog(const TOpenDialogArgs& args) = 0;
};

// What the modify command gets back from an item editor.
struct TEditorResult {
  bool loaded = false;    // the editor could load the file
  bool applied = false;   // the operator pressed its apply button
  QString currentFile;    // the editor's file at the end (last loaded or saved)
  bool gifEdit = false;   // text editor only: the result is an animation in the video folder
};

// A message text file as the block message text editor's reader gives it: the 256-byte layout
// record and the two rich-text blocks (each character in its text colour; in its background colour).
struct TMessageFileBlocks {
  QByteArray layout;
  QByteArray text;
  QByteArray background;
};

// Editors and builders of other areas, called by their own names; the main window passes the
// real ones; one left as it is answers as "could not load".
class TScheduleEditors {
 public:
  virtual ~TScheduleEditors() = default;
  // TFormText: LoadDataFile(path, 0), run modally with SBCheck shown.
  virtual TEditorResult RunTextEditor(const QString& path) { return {}; }
  // TFormMessageText: LoadMessageFile(path), run modally with SBCheck shown.
  virtual TEditorResult RunMessageTextEditor(const QString& path) { return {}; }
  // TFormMessageText's reader of a message text file, which checks every size and offset against
  // the file before reading; false when the file is missing, short or damaged.
  virtual bool ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) { return false; }
  // The picture editor on path; returns when it has ended.
  virtual bool RunPaint(const QString& path);
  // The board file set of schedule, the open list just saved at path (upload area), compiled as it
  // is in memory in the form asked for; true when built.
  virtual bool BuildBoardFileSet(TSchedule& schedule, const QString& path, const TFileSetForm& form) { return false; }
  // The size of the picture (.jpg, .bmp) at path once decoded; false when it cannot be decoded.
  virtual bool LoadPicture(const QString& path, QSize* size) { return false; }
  // The size a picture takes in the board's frame (scaled to the board width, one to three board
  // heights); the picture's own size where it is not built.
  virtual QSize FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) { return picture; }
};

// The list filter of the open and save dialogs.
inline const char* const kListFilter = "Playlist File (*.pla)|*.pla|BG Playlist (*.bgp)|*.bgp|All files (*.*)|*.pla";
