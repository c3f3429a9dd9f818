#pragma once
// A kind chosen in a schedule grid's content column: the kind's files become rows. Each chosen
// file is checked (its folder, its readability, the page limit and the general-message limits)
// before anything is written, so a refused file leaves no row and no changed record; the first
// accepted file fills the edited row and every further one a row inserted below. The grid is
// reached through TKindChoiceTarget, so the main window's grid and the advanced editor's both
// take the choice; the cells each kind writes are tables.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "schedule/ScheduleCapacity.h"
#include "schedule/ui/GridEditSettings.h"

// The cells of a row apart from its content cell; a grid without such a column ignores it.
enum class TCellField {
  Effect, Direction, Speed, Hold,  // the main area's entry pair, speed, hold time
  SplitEffect, SplitDirection,     // the split area's entry pair
  ExitEffect, ExitDirection,       // the main area's exit pair
  Background,
  SplitExitEffect, SplitExitDirection,  // the split area's exit pair
  ShowPeriod,
};
inline constexpr int kCellFieldCount = 12;

// A field's value as a choice gives it: an effect group or direction code, a speed, a hold time in
// seconds, a background number; the show period's one value is 0, none.
void SetCellField(TScheduleItem& item, TCellField field, qint32 value);
qint32 CellFieldValue(const TScheduleItem& item, TCellField field);

// What a cell of a new row gets.
enum class TCellSource {
  Keep,          // left as it stands
  FirstEffect,   // effect group 0 ("Stop")
  FirstDirection,// direction 0 ("NoDir")
  DefaultSpeed,  // the settings' speed of a new row ("30")
  DefaultHold,   // and hold time ("2")
  NoEffect,      // not used (the not-used code of an effect or direction, 0 elsewhere)
  MovieSpeed,    // 0 (a clip, .avi .mpeg .mpg .wmv, shows it as not used)
  EmptyPeriod,   // the empty show period
};
using TRowTable = std::array<TCellSource, kCellFieldCount>;

// The rows the main grid's kind choices write.
extern const TRowTable kPictureRowCells;     // a picture, a text page, an information or message row
extern const TRowTable kMovieRowCells;       // a movie under the movie and spare kinds
extern const TRowTable kPictureMovieRowCells;// a movie under the picture kind: the background stays

// Where the grids' kind choices differ: each grid's rows as tables, its other rules as switches.
struct TKindRules {
  TRowTable pictureRow;       // a picture, and the start of a text page's row
  TRowTable movieRow;         // a movie under the movie and spare kinds
  TRowTable pictureMovieRow;  // a movie under the picture kind
  TRowTable infoRow;          // an information text without a background file
  TRowTable messageRow;       // a general message
  bool sizelessTextRefused = true;    // the picture kind refuses a text page whose layout names no size
  bool textExitFollowsLayout = false; // a text page's exit cells say how it leaves (Shift Left, Shift Up&Down)
  bool graphicPictureChecked = false; // a kind-3 picture is checked, named without prefix, its exit by its height
  bool infoBackgroundAsked = false;   // kinds 21-24 ask for a text, a picture or no background
  bool infoSecondNameCleared = false; // an information text keeps no second name of an earlier item
  bool messageLimitAlways = true;     // SvrMsgMaxCnt counts outside the server-control mode too
  bool messageTextAsked = true;       // ShowMessageText asks: a new message text, a file or none
  bool serverFilesMany = true;        // server-control mode takes several data files
  const char* serverFilter = "Data File (*.txt)|*.txt|All files (*.*)|*.txt";
  const char* clipModel = "KELM-G";   // the board model whose movie dialog offers clips too
};
extern const TKindRules kMainGridKindRules;
// The advanced schedule editor's: every column of a row, the picture check, the background question.
extern const TKindRules kAdvancedEditorKindRules;

class TKindChoiceTarget {
 public:
  virtual ~TKindChoiceTarget() = default;
  virtual int CurrentRow() const = 0;  // item index of the grid's current row
  virtual TScheduleItem& Item(int row) = 0;
  virtual QString FileCell(int row) const = 0;
  virtual void SetFileCell(int row, const QString& text) = 0;
  virtual bool HasField(TCellField field) const = 0;
  // A field of the row's record that a cell of the grid shows, as a value (SetCellField).
  virtual void SetCell(int row, TCellField field, qint32 value) = 0;
  // Around the writing of one row (its record, its file cell, then its fields): the grid shows the
  // row again from its record when it has been written.
  virtual void BeginRow(int row) {}
  virtual void EndRow(int row) {}
  // Inserts an empty row below the current one, for the choice to write next, and makes it
  // current; false (and said so) when the list takes no more.
  virtual bool InsertRow() = 0;
  // The pages of the list with record, shown as fileCell, in place of row (-1: as one more row).
  virtual TCountResult CountWith(int row, const TScheduleItem& record, const QString& fileCell) = 0;
  // The whole list as it stands.
  virtual TCountResult CountList() = 0;
  virtual int CountGeneralMessages() = 0;  // general-message items of the rows but the current one
  // The end of every choice that got that far: the pages into the memory panel, the row redrawn.
  virtual void ShowListPages(const TCountResult& count) = 0;
  virtual void FocusGrid() = 0;
};

class TKindChoice {
 public:
  TKindChoice(const TGridEditContext& context, TKindChoiceTarget& target, TItemFileCache& files,
              const TKindRules& rules = kMainGridKindRules);

  // The choice of kind (the code of the chosen entry; -1 for a text that names no kind).
  void Run(int kind);

 private:
  enum class TVerdict { Accept, Skip, Stop, End };  // End: the choice ends at once, no update
  struct TFileRow {
    TVerdict verdict = TVerdict::Accept;
    QString fileCell;
    TScheduleItem record{};
    std::array<std::optional<qint32>, kCellFieldCount> cells;  // the fields' values (SetCellField)
  };
  using TRowBuilder = std::function<TFileRow(const QString& path, const TScheduleItem& base)>;
  // Checked before each file; false when the limit it tests is reached (it said so).
  using TFileCheck = std::function<bool(int placed)>;

  void PictureChoice();
  void MovieChoice();
  void InfoChoice(int kind);
  void InfoBackgroundChoice(int kind);
  void SpareChoice(int kind);
  void MessageChoice(int kind);
  void MessageDataFiles(int kind, int messages);
  void MessageTextFiles(int kind, int messages);
  void MessageTextEditor(int kind);
  void MessageWithoutFile(int kind);

  // Adds the files; false when a file ended the choice (no closing update).
  bool AddFiles(const QStringList& files, const TRowBuilder& build, const TFileCheck& check = {});
  void WriteRow(int row, const TFileRow& fileRow);
  void ClosingUpdate();

  TFileRow PictureRow(const QString& path, const TScheduleItem& base, int kind, const QString& prefix, bool checked);
  TFileRow MovieRow(const QString& path, const TScheduleItem& base, bool underPictureKind);
  TFileRow UnlistedPictureRow(const QString& path);
  TFileRow TextPageRow(const QString& path, const TScheduleItem& base, int kind, const QString& prefix,
                       bool readableTest);
  TFileRow InfoBackgroundRow(const QString& path, const TScheduleItem& base, int kind, bool graphic);
  TFileRow MessageFileRow(const QString& path, const TScheduleItem& base, int kind, const QString& cell);
  void FillRow(TFileRow& row, const TRowTable& table, const QString& fileName) const;
  void SetPair(TFileRow& row, TCellField effect, int group, int direction) const;
  bool CheckGraphicPicture(const QString& path, TFileRow& row);
  void Set(TFileRow& row, TCellField field, qint32 value) const;
  void FinishMessageRow(TFileRow& row, int kind) const;

  QString KindPrefix(int kind) const;
  QString FolderOf(const QString& path) const;
  bool InFolder(const QString& path, const QString& folder) const;
  TOpenDialogArgs ItemFileDialog() const;
  TOpenDialogArgs FileDialog(const QString& filter, const QString& defaultExt, const QString& folder) const;
  TFileCheck MessageLimit(int messages);
  bool OutsideFolder(const QString& path, const QString& folder, const QString& folderName, TVerdict verdict,
                     TFileRow& row);
  void FolderNotice(const QString& path, const QString& folderName);
  void FileNotice(const QString& path, const QString& key);
  void CapacityNotice();
  int AskThreeWay(const char* question, const char* first, const char* second, const char* third);

  const TGridEditContext& c_;
  TKindChoiceTarget& target_;
  TItemFileCache& files_;
  const TKindRules& rules_;
};
