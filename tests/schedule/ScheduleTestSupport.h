#pragma once
// A schedule workspace on a grid of its own, with recording fakes of the main window, the item
// editors and the message console, in a program folder of its own.
#include <QMap>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "schedule/ui/ScheduleWorkspace.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The built-in English names, as the text table gives them.
TScheduleNames EnglishScheduleNames();
// The names as the main window fills them from the text table loaded for language ("korea",
// "english") in programFolder, at colour depth 24.
TScheduleNames LoadedScheduleNames(const QString& programFolder, const QString& language);

class TFakeScheduleHost : public TScheduleHost {
 public:
  bool ConfirmSaveShowList() override {
    ++confirmations;
    return confirmAnswer;
  }
  void SetCommandEnabled(TListCommand command, bool enabled) override { commands[int(command)] = enabled; }
  void SetGridVisible(bool visible) override { gridVisible = visible; }
  void SetListCaption(const QString& text) override { caption = text; }
  void SetMemoryPanelText(const QString& text) override { memoryText = text; }
  void DrawItemOnBoardImage(int gridRow) override { drawnRows.push_back(gridRow); }
  void FormResize() override {}
  void FreeCellEditors() override { ++editorsFreed; }
  void SetMainWindowEnabled(bool enabled) override { windowEnabled = enabled; }
  QStringList RunOpenDialog(const TOpenDialogArgs& args) override {
    openDialogs.push_back(args);
    if (openChoices) return openChoices(args);
    return openChoice.isEmpty() ? QStringList() : QStringList{openChoice};
  }
  TSaveDialogResult RunSaveDialog(const TOpenDialogArgs& args) override {
    saveDialogs.push_back(args);
    return saveChoice;
  }
  bool Enabled(TListCommand command) const { return commands.value(int(command), false); }

  bool confirmAnswer = true;
  int confirmations = 0;
  QMap<int, bool> commands;
  bool gridVisible = false;
  bool windowEnabled = true;
  int editorsFreed = 0;
  QString caption, memoryText, openChoice;
  std::function<QStringList(const TOpenDialogArgs&)> openChoices;  // answers in place of openChoice
  TSaveDialogResult saveChoice;
  std::vector<int> drawnRows;
  std::vector<TOpenDialogArgs> openDialogs, saveDialogs;
};

class TFakeEditors : public TScheduleEditors {
 public:
  TEditorResult RunTextEditor(const QString& path) override {
    textEditorPaths << path;
    return textEditorRun ? textEditorRun(path) : TEditorResult{};
  }
  TEditorResult RunMessageTextEditor(const QString& path) override {
    messageEditorPaths << path;
    return messageEditorResult;
  }
  bool RunPaint(const QString& path) override {
    paintPaths << path;
    return true;
  }
  bool BuildBoardFileSet(TSchedule& schedule, const QString& path, const TFileSetForm& form) override {
    builtPaths << path;
    builtSdForms.push_back(form.sdMemory);
    return buildResult;
  }
  // The picture loader and fit of the program (render's).
  bool LoadPicture(const QString& path, QSize* size) override;
  QSize FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) override;
  // The message text file reader of the program (render's).
  bool ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) override;
  std::function<TEditorResult(const QString&)> textEditorRun;
  TEditorResult messageEditorResult;
  bool buildResult = true;
  QStringList textEditorPaths, messageEditorPaths, paintPaths, builtPaths;
  std::vector<bool> builtSdForms;  // of each board file set built
};

class TFakeConsole : public TMessageConsoleState {
 public:
  TNormalMessagePage* NormalPage(int page) override { return page >= 0 && page < 50 ? &pages[size_t(page)] : nullptr; }
  void SaveDisplaySettings(int part) override { savedParts.push_back(part); }
  std::array<TNormalMessagePage, 50> pages;
  std::vector<int> savedParts;
};

// A record as the writer leaves it for a file item: valid, one pass, the given kind and name.
TScheduleItem MakeItem(int number, qint8 kind, const QString& name);
// The same as a list of default rows leaves it: with its pages and place, speed 30 and hold 2.
TScheduleItem MakePlacedItem(int number, qint8 kind, const QString& name, qint32 pages, qint32 offset);
// Bytes of a text page file (.dat) whose layout record has these bytes at 9, 10, 11 (and 13, 14:
// width and height in modules).
QByteArray TextDataFile(quint8 formKind, quint8 wide, quint8 high = 1, quint8 widthModules = 1,
                        quint8 heightModules = 1);
QByteArray ScheduleFileBytes(const std::vector<TScheduleItem>& items);

// Lists written under one language's names and read under the other's: English then Korean,
// Korean then English, and with sameToo English then English.
struct TLanguageCase {
  std::string what;
  TScheduleNames written, read;
};
std::vector<TLanguageCase> LanguageCases(const QString& programFolder, bool sameToo = false);

// Information, measurement and general-message items (kinds 20, 25, 50 and 53) named with the
// kind names of `written`, and the content cells they show under `read`.
std::vector<TScheduleItem> TaggedItems(const TScheduleNames& written);
QStringList TaggedCells(const TScheduleNames& read);
inline constexpr int kTaggedKinds[] = {20, 25, 50, 53};

// A written schedule file read back by the record layout itself (288 bytes a record, numbers
// little-endian, names in code page 949), not by the program's reader.
struct TRawRecord {
  QByteArray bytes;
  int Byte(int offset) const { return quint8(bytes.at(offset)); }
  int SignedByte(int offset) const { return qint8(bytes.at(offset)); }
  qint32 Int(int offset) const;
  QString Name(int offset = 15) const;  // up to its first zero byte
};
std::vector<TRawRecord> RawRecords(const QString& path);


class TScheduleTest : public TProgramFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A workspace made after the settings are final (the grid's columns are fixed by New).
  TScheduleWorkspace& Workspace();
  void NewList();
  // The text a cell shows.
  QString Cell(int row, int column) const;
  // The value the row's record gets for a cell's text, as a text chosen for the cell gives it (a
  // text that still shows the record's value keeps it); the row is shown again.
  void SetCell(int row, int column, const QString& text);
  int Rows() const;
  TScheduleItem& Item(int index) { return Workspace().Schedule.Items[size_t(index)]; }
  // Fills the record as an item of the list, its kind and name, and shows its row (a file the
  // record names that is not there shows a blank, as an opened list shows it).
  void PutItem(int row, qint8 kind, const QString& cell);
  // The same for an item whose file is there: an empty file of that name is made in its folder
  // (the video folder for a movie, else the image folder) unless the test wrote one.
  void PutFileItem(int row, qint8 kind, const QString& cell);
  // An empty file of that name in the image and the video folder, unless one is there.
  void MakeItemFile(const QString& name);
  QString Playlist(const QString& name) const { return settings.PlaylistFolder + "/" + name; }
  void WriteData(const QString& folderAndName, const QByteArray& bytes);  // relative to the program folder

  TTestServices services;
  TFakeScheduleHost host;
  TFakeEditors editors;
  TFakeConsole console;
  TScheduleSettings settings;
  TBoardGeometry board;  // as the workbench's board section
  TScheduleNames names;
  std::unique_ptr<QTableWidget> table;
  std::unique_ptr<TScheduleWorkspace> workspace;
};
