#pragma once
// The main window's command for a new text item: runs the text editor and, when the operator
// applied a text, puts its data file into the schedule as a new row with default cells and with
// display effects chosen from the text's layout record.
//
// The schedule is reached through TTextItemSchedule, which the main window implements over its
// grid and its table of schedule items, so this command needs nothing else of it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "render/TextDataFile.h"
#include "editor/TextEditorSettings.h"
#include "schedule/ScheduleModel.h"

class QWidget;
class TAppServices;

namespace render {

class TFormText;

// The fields of a schedule item this command sets (the record keeps all the others).
struct TTextItemFields {
  qint8 Kind = 0;  // 0 picture (a text page file), 4 movie (an animation file)
  QByteArray FileName = QByteArray(100, '\0');  // code page 949, zero-padded
  quint8 MainEntryEffect = 0, MainEntryDirection = 0;
  quint8 MainExitEffect = 0, MainExitDirection = 0;
  quint8 SplitEntryEffect = 0, SplitEntryDirection = 0;
  quint8 SplitExitEffect = 0, SplitExitDirection = 0;
  qint32 BackgroundNumber = 0;
  qint32 Reserved2 = 0;
};

// The schedule grid (row 0 the titles, column 0 the numbers, column 1 the file) and its items.
class TTextItemSchedule {
 public:
  virtual ~TTextItemSchedule() = default;
  // The file column's text of grid row row, and a name for it.
  virtual QString FileCell(int row) const = 0;
  virtual void SetFileCell(int row, const QString& text) = 0;
  // The value the field column col of row row shows (col 2 on): an effect group or direction code
  // (0xFF not used), a speed, a hold time in seconds, a background number (0 none).
  virtual void SetCellValue(int col, int row, qint32 value) = 0;
  virtual int RowCount() const = 0;    // with the title row
  virtual int CurrentRow() const = 0;  // 1 .. RowCount - 1
  // Inserts an empty row below the current one and makes it current; false (reported by the
  // schedule itself) when the schedule is full.
  virtual bool InsertScheduleRow() = 0;
  // Pages the items of every row except the current one need.
  virtual int CountSchedulePages() = 0;
  // Reads and writes the item of grid row r (item r - 1).
  virtual TTextItemFields ItemFields(int row) const = 0;
  virtual void SetItemFields(int row, const TTextItemFields& fields) = 0;
  virtual void SetListPageCount(int pages) = 0;
};

// What the command reads, by reference: the editor's settings, the schedule's section (the page
// limit, the grid layout FormWidth, the background column of the menu set-up, the default speed
// and hold texts) and the name tables of the language in force.
struct TTextItemCommandSettings {
  const TTextEditorSettings& Editor;
  const TScheduleSettings& Schedule;
  const QStringList& EffectNames;     // EffectType1 ..
  const QStringList& DirectionNames;  // DirType1 ..
  QString NoEffect = QStringLiteral("None");
  bool TextImageCommand = true;  // the text-image command (else the advanced one)
};

// Column of the grid's file names.
inline constexpr int FileColumn = 1;
inline constexpr int TextItemNameBytes = 100;

// The layout record of a saved text data file as the command reads it: page files at offset 32,
// animation files behind their frames; bytes a short file lacks read as 0. False when the file
// cannot be opened.
bool ReadTextItemLayout(const QString& path, bool animation, TTextLayoutRecord& record);

// Pages the item takes: 1 for the top/bottom forms, else its width multiple.
int TextItemPages(const TTextLayoutRecord& record);

// What the command does once the editor was applied with fileName (the name part is used) and
// gif telling whether an animation file was made. False when nothing was inserted (the file
// cannot be opened, no row can be added, or the page limit is reached, which is reported).
bool InsertTextItem(TAppServices& services, const TTextItemCommandSettings& settings, TTextItemSchedule& schedule,
                    const QString& fileName, bool gif);

// The whole command: runs the editor modally over owner (beforeRun lets a caller or a test act
// on the editor before it runs, e.g. by queueing what an operator would do), then inserts the applied item. The entry the main window's text-image
// buttons and menu items call.
bool RunTextItemCommand(TAppServices& services, const TTextItemCommandSettings& settings, TTextItemSchedule& schedule,
                        QWidget* owner, const std::function<void(TFormText&)>& beforeRun = {});

}  // namespace render
